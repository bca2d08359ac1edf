// Unit Unit2: the about window "Info", with the program's name, its picture and the credits.
#pragma once

#include "platform/lcl/extctrls.h"
#include "platform/lcl/forms.h"
#include "platform/lcl/stdctrls.h"

class TAboutForm : public TForm {
public:
  using TForm::TForm;

  TShape* Shape1 = nullptr;
  TImage* Image1 = nullptr;
  TLabel* AppName = nullptr;
  TLabel* Label1 = nullptr; // the author
  TLabel* Label2 = nullptr; // the skill icons
  TLabel* Label3 = nullptr; // the profession icons
  TLabel* Label4 = nullptr; // the German data
  TLabel* Label5 = nullptr; // the English data
  TLabel* Label6 = nullptr; // the XML scanner

  void FormCreate(TObject* Sender);

protected:
  const TPublishedTable& Published() const override;
};

// The window shown last; created for each showing and freed when it closes.
extern TAboutForm* AboutForm;

// Unit start: registers the window's definition and its picture.
void RegisterAboutForm();
