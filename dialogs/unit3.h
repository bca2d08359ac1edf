// Unit Unit3: the help window "Hilfe", six short paragraphs on how to begin.
#pragma once

#include "platform/lcl/forms.h"
#include "platform/lcl/stdctrls.h"

class THelpForm : public TForm {
public:
  using TForm::TForm;

  TLabel* AppName = nullptr;
  TLabel* AppName1 = nullptr;
  TLabel* AppName2 = nullptr;
  TLabel* AppName3 = nullptr;
  TLabel* AppName4 = nullptr;
  TLabel* AppName5 = nullptr;

  void FormCreate(TObject* Sender);

protected:
  const TPublishedTable& Published() const override;
};

// The window shown last; created for each showing and freed when it closes.
extern THelpForm* HelpForm;

// Unit start: registers the window's definition.
void RegisterHelpForm();
