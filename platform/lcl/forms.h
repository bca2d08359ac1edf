// Windows built from stored form definitions, the application object and the screen.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/lcl/controls.h"
#include "platform/rtl/sysutils.h"

class QEventLoop;
class TMainMenu;
class TFormWindow;

// A form definition that cannot be built; the message names the definition and the line:
// "Form definition TMainForm, line 12: unknown property \"Colour\" of TLabel".
class EFormDefinitionError : public Exception {
  using Exception::Exception;
};

// The handler kinds of a form's events.
using TAnyEvent = std::variant<TNotifyEvent, TMouseEvent, TKeyEvent, TCloseQueryEvent>;

class TCustomForm;

// One published handler of form class F: a name and a method of one of the four event kinds.
template <class F> struct TPublishedHandler {
  TPublishedHandler(const char* AName, void (F::*Method)(TObject*))
      : Name(AName), Bind([Method](TCustomForm& Form) -> TAnyEvent {
          F* Self = static_cast<F*>(&Form);
          return TNotifyEvent([Self, Method](TObject* Sender) { (Self->*Method)(Sender); });
        }) {}
  TPublishedHandler(const char* AName,
                    void (F::*Method)(TObject*, TMouseButton, TShiftState, int, int))
      : Name(AName), Bind([Method](TCustomForm& Form) -> TAnyEvent {
          F* Self = static_cast<F*>(&Form);
          return TMouseEvent(
              [Self, Method](TObject* Sender, TMouseButton Button, TShiftState Shift, int X,
                             int Y) { (Self->*Method)(Sender, Button, Shift, X, Y); });
        }) {}
  TPublishedHandler(const char* AName, void (F::*Method)(TObject*, std::uint16_t&, TShiftState))
      : Name(AName), Bind([Method](TCustomForm& Form) -> TAnyEvent {
          F* Self = static_cast<F*>(&Form);
          return TKeyEvent([Self, Method](TObject* Sender, std::uint16_t& Key, TShiftState Shift) {
            (Self->*Method)(Sender, Key, Shift);
          });
        }) {}
  TPublishedHandler(const char* AName, void (F::*Method)(TObject*, bool&))
      : Name(AName), Bind([Method](TCustomForm& Form) -> TAnyEvent {
          F* Self = static_cast<F*>(&Form);
          return TCloseQueryEvent([Self, Method](TObject* Sender, bool& CanClose) {
            (Self->*Method)(Sender, CanClose);
          });
        }) {}

  std::string Name;
  std::function<TAnyEvent(TCustomForm&)> Bind;
};

// One published field of form class F: a name and a pointer member of a component type.
template <class F> struct TPublishedField {
  template <class C>
  TPublishedField(const char* AName, C* F::*Member)
      : Name(AName), Assign([Member](TCustomForm& Form, TComponent* Component) {
          static_assert(std::is_base_of_v<TComponent, C>, "a published field holds a component");
          C* Typed = dynamic_cast<C*>(Component);
          if (Typed) static_cast<F&>(Form).*Member = Typed;
          return Typed != nullptr;
        }) {}

  std::string Name;
  std::function<bool(TCustomForm&, TComponent*)> Assign;
};

// What a form class publishes: the name of its form definition (its class name), the
// handlers that the definition may bind by name and the fields that receive its controls.
class TPublishedTable {
public:
  struct THandler {
    std::string Name;
    std::function<TAnyEvent(TCustomForm&)> Bind;
  };
  struct TField {
    std::string Name;
    std::function<bool(TCustomForm&, TComponent*)> Assign;
  };

  // The table of form class F:
  //   static const TPublishedTable Table = TPublishedTable::Of<TMainForm>("TMainForm",
  //       {{"FormCreate", &TMainForm::FormCreate}}, {{"SkillView", &TMainForm::SkillView}});
  template <class F>
  static TPublishedTable Of(std::string ClassName,
                            std::initializer_list<TPublishedHandler<F>> Handlers,
                            std::initializer_list<TPublishedField<F>> Fields = {}) {
    TPublishedTable Table;
    Table.ClassName = std::move(ClassName);
    for (const auto& H : Handlers) Table.Handlers.push_back({H.Name, H.Bind});
    for (const auto& Field : Fields) Table.Fields.push_back({Field.Name, Field.Assign});
    return Table;
  }

  std::string ClassName;
  std::vector<THandler> Handlers;
  std::vector<TField> Fields;
};

enum class TFormBorderStyle { bsSizeable, bsDialog };
// Where a window stands when it is shown: where the platform puts it, or centred over the
// application's main window.
enum class TPosition { poDesigned, poMainFormCenter };

constexpr int mrNone = 0;
constexpr int mrCancel = 2;

// A window. A form class derives from TForm, declares its controls as pointer fields and its
// handlers as methods, and publishes both in the table that Published() returns; the
// application object builds the window from the definition registered under the class name.
class TCustomForm : public TWinControl {
public:
  explicit TCustomForm(TComponent* AOwner);
  ~TCustomForm() override;

  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& Value);
  int ClientWidth() const { return Width(); }
  int ClientHeight() const { return Height(); }
  void SetClientWidth(int Value) { SetWidth(Value); }
  void SetClientHeight(int Value) { SetHeight(Value); }
  TMainMenu* Menu() const { return FMenu; }
  void SetMenu(TMainMenu* Value);
  // bsDialog: a dialog window whose title bar carries a close button only.
  TFormBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TFormBorderStyle Value);
  TPosition Position() const { return FPosition; }
  void SetPosition(TPosition Value) { FPosition = Value; }
  // The control that receives the input focus when the window is shown.
  TWinControl* ActiveControl() const { return FActiveControl; }
  void SetActiveControl(TWinControl* Value) { FActiveControl = Value; }

  void SetVisible(bool Value) override;
  // Gives the window itself the input focus, so that keys reach its OnKeyDown.
  void SetFocus() override;
  // Shows the window and runs a message loop of its own until the window closes; returns
  // mrCancel. Raises EInvalidOperation when the window is visible already.
  int ShowModal();
  bool Modal() const { return FModalLoop != nullptr; }
  // The close request: runs OnCloseQuery; when it allows, hides the window, ends ShowModal,
  // and for the application's main window ends the program.
  void Close();
  // Runs OnCloseQuery; true when the window may close.
  bool CloseQuery();
  // Paints the whole window now.
  void Repaint() override;

  TNotifyEvent OnCreate;
  TCloseQueryEvent OnCloseQuery;
  // OnKeyDown (of TWinControl) runs only while the window itself, not one of its controls,
  // has the input focus.

  // For the layer.
  QWidget* ClientWidget() const override;
  TFormWindow& Window() const { return *FWindow; }
  bool Creating() const { return FCreating; }
  // Builds the controls from the form definition, binds fields and events, then runs
  // OnCreate. Called once by TApplication::CreateForm.
  void Create();

protected:
  // The form class's table; a form without one builds from no definition.
  virtual const TPublishedTable& Published() const;
  void BoundsChanged(int OldLeft, int OldTop, int OldWidth, int OldHeight) override;

private:
  void ApplyMenu();
  void PlaceOverMainForm();

  TFormWindow* FWindow;
  std::string FCaption;
  TMainMenu* FMenu = nullptr;
  TFormBorderStyle FBorderStyle = TFormBorderStyle::bsSizeable;
  TPosition FPosition = TPosition::poDesigned;
  TWinControl* FActiveControl = nullptr;
  QEventLoop* FModalLoop = nullptr;
  bool FCreating = false;
};

class TForm : public TCustomForm {
public:
  using TCustomForm::TCustomForm;
};

constexpr int MB_OK = 0x0;
constexpr int MB_YESNO = 0x4;
constexpr int IDOK = 1;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// The application object: one per program, reached through the global Application.
// The program entry creates it first; creating it makes it the global Application.
class TApplication : public TComponent {
public:
  TApplication();
  ~TApplication() override;

  // Takes the resource "MAINICON" (type "ICO") as the program's and the windows' icon.
  void Initialize();
  // Creates a window of class F, owned by the application, into Reference: Reference refers
  // to the window before it is built from its definition and its OnCreate runs. The first
  // window created becomes the main window. An error while building or in OnCreate frees
  // the window, empties Reference and leaves CreateForm.
  template <class F> void CreateForm(F*& Reference) {
    F* Form = new F(this);
    Reference = Form;
    try {
      Form->Create();
    } catch (...) {
      Reference = nullptr;
      delete Form;
      throw;
    }
    if (!FMainForm) FMainForm = Form;
  }
  // Shows the main window and runs the message loop until the program ends. Returns at
  // once after a Terminate.
  void Run();
  // Ends the program when control is back in the message loop.
  void Terminate();
  bool Terminated() const { return FTerminated; }

  // A modal message box with the buttons MB_OK or MB_YESNO; returns IDOK, IDYES or IDNO
  // (IDNO also when a Yes/No box is closed otherwise).
  int MessageBox(const std::string& Text, const std::string& Caption, int Flags = MB_OK);
  // The error box: shows the message of an error that left an event handler.
  void ShowException(const std::string& Message);

  TCustomForm* MainForm() const { return FMainForm; }
  // Full path of the program file.
  std::string ExeName() const;
  // The program's name, the caption of the error box.
  std::string Title() const;

  // Runs an event handler for a user's action, or a step of one that must not stop it,
  // showing the message of an error that leaves it in the error box.
  void CallHandler(const std::function<void()>& Handler);
  // Told of every error that leaves a handler, before its error box: tests count them by kind.
  void SetErrorObserver(std::function<void(const std::exception& Error)> Observer) {
    FErrorObserver = std::move(Observer);
  }
  void AddModalLoop(QEventLoop* Loop);
  void RemoveModalLoop(QEventLoop* Loop);

private:
  friend class TCustomForm;
  TCustomForm* FMainForm = nullptr;
  bool FTerminated = false;
  bool FOwnsQtApplication = false;
  QEventLoop* FMainLoop = nullptr;
  std::vector<QEventLoop*> FModalLoops;
  std::function<void(const std::exception&)> FErrorObserver;
};

extern TApplication* Application;

class TScreen {
public:
  // The screen's pixels per inch, or the value a test has set.
  int PixelsPerInch() const;
  // 0 returns to the screen's own value.
  void SetPixelsPerInch(int Value) { FPixelsPerInch = Value; }

private:
  int FPixelsPerInch = 0;
};

extern TScreen* Screen;
