// The UI test driver: runs windows on Qt's offscreen platform and acts on them as a user
// would, through the toolkit's own routing of taps and keys. No Qt in this header.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/lcl/graphics.h"

class QWidget;
class TControl;
class TCustomForm;
class TListBox;
class TTestDriver;

// What to do with one modal window or message box once it appears, step by step. A script
// must leave the window closed: one still open after its last step fails the test and is
// closed, so that no test hangs.
class TModalScript {
public:
  // A tap or double tap at client coordinates of the modal window.
  TModalScript& Tap(int X, int Y);
  TModalScript& DoubleTap(int X, int Y);
  // A key as a virtual key code, to whatever has the focus.
  TModalScript& PressKey(std::uint16_t Key);
  // Text typed into whatever has the focus.
  TModalScript& Type(const std::string& Text);
  // A tap on the button with that caption (of a window or a message box); a button whose
  // middle lies outside the window or under another control fails the test, as no user could
  // reach it.
  TModalScript& PressButton(const std::string& Caption);
  // The close button of the title bar.
  TModalScript& Close();
  TModalScript& Screenshot(const std::string& Name);
  // Any step of the test's own, such as a check of the window's state.
  TModalScript& Do(std::function<void()> Step);

private:
  friend class TTestDriver;
  TModalScript() = default;
  std::vector<std::function<void(QWidget& Window)>> FSteps;
};

// A button of a modal window or message box: its caption and where it stood, in client
// coordinates of the window.
struct TButtonSeen {
  std::string Caption;
  TRect Bounds;
};

// A modal window or message box that appeared: its caption, a message box's text (as given,
// also where the box shows it cut), a window's form, where it stood on the screen (the window
// without its title bar) and its visible buttons.
struct TModalSeen {
  std::string Caption;
  std::string Text;
  TCustomForm* Form = nullptr;
  TRect Bounds;
  std::vector<TButtonSeen> Buttons;
};

// An immediate repaint (Repaint) of a control or a whole window, as it was asked for: the
// control's name, its caption at that moment (a label's or a window's, else empty) and its
// width.
struct TRepaintSeen {
  std::string Name;
  std::string Caption;
  int Width = 0;
};

// One per test: makes the Qt application (once per process), a program folder in a fresh
// temporary directory with the program path pointing into it, and the application object.
class TTestDriver {
public:
  TTestDriver();
  TTestDriver(const TTestDriver&) = delete;
  TTestDriver& operator=(const TTestDriver&) = delete;
  // Frees the application object with its windows and restores the program path.
  ~TTestDriver();

  // The program folder, with its trailing "/"; the program file is "tarvil" in it.
  const std::string& ProgramFolder() const { return FProgramFolder; }
  // Writes a file below the program folder (creating its folders); returns its full path.
  std::string WriteFile(const std::string& RelativePath, std::string_view Bytes);
  std::string MakeFolder(const std::string& RelativePath);

  // Shows a window (not modally) and waits until it is on screen.
  void Show(TCustomForm& Form);
  // Taps and keys at client coordinates of a shown window, delivered by the toolkit to
  // whatever control lies on top there.
  void Tap(TCustomForm& Form, int X, int Y);
  void DoubleTap(TCustomForm& Form, int X, int Y);
  // A tap or double tap on item Index of a shown list box, inside the item's rectangle,
  // which is first scrolled into view as a user would. A missing item or a list that is not
  // shown fails the test and taps nothing.
  void TapItem(TListBox& List, int Index);
  void DoubleTapItem(TListBox& List, int Index);
  void PressKey(TCustomForm& Form, std::uint16_t Key);
  void Type(TCustomForm& Form, const std::string& Text);
  // Taps the soft key captioned Key and, when Entry is given, the entry of that caption in
  // the menu it opens. False when the key or entry is missing or disabled.
  bool ChooseMenuItem(TCustomForm& Form, const std::string& Key, const std::string& Entry = "");
  // Taps the entry of that text in the open menu or opened drop-down list.
  bool TapPopupEntry(const std::string& Text);
  // The title bar's close button of a shown window.
  void CloseWindow(TCustomForm& Form);
  // Where the window stands on the screen, without its title bar.
  TRect ScreenBounds(TCustomForm& Form);

  // Appends a script for the next modal window or message box that appears.
  TModalScript& WhenModal();
  const std::vector<TModalSeen>& ModalsSeen() const { return FSeen; }
  // For sessions whose modal windows cannot be foreseen: a window that appears while no
  // script waits gets the script that Make writes for it, and is closed if it stays open.
  using TScriptMaker = std::function<void(TModalScript& Script, const TModalSeen& Seen)>;
  void WhenUnscripted(TScriptMaker Make) { FMakeScript = std::move(Make); }

  // Every error that left an event handler for the error box: its class and its message.
  struct TErrorSeen {
    std::string Kind;
    std::string Message;
  };
  const std::vector<TErrorSeen>& ErrorsSeen() const { return FErrors; }

  // Every immediate repaint since the driver was made or the record was last cleared.
  const std::vector<TRepaintSeen>& RepaintsSeen() const { return FRepaints; }
  // The repaints of the control of that name only.
  std::vector<TRepaintSeen> RepaintsOf(const std::string& Name) const;
  void ClearRepaints() { FRepaints.clear(); }

  // Runs the message loop until Condition holds; false when TimeoutMs passed first.
  bool WaitUntil(const std::function<bool()>& Condition, int TimeoutMs = 5000);
  void ProcessEvents();

  // The colour ($00BBGGRR) at client coordinates of the window as it paints now.
  TColor PixelAt(TCustomForm& Form, int X, int Y);
  // The colour that the screen shows there, as last painted: nothing is painted for it.
  TColor ScreenPixelAt(TCustomForm& Form, int X, int Y);

  // Saves a picture of the window as <Name>.png into the test output folder; returns its path.
  std::string Screenshot(TCustomForm& Form, const std::string& Name);
  // $TARVIL_TEST_OUTPUT, or "test-output" in the working folder.
  static std::string OutputFolder();

private:
  friend class TModalScript;
  void ModalShown(QWidget& Window);
  void RepaintAsked(TControl& Control);
  static std::string SaveScreenshot(QWidget& Window, const std::string& Name);

  struct TState;
  std::unique_ptr<TState> FState;
  std::string FProgramFolder;
  std::string FOldProgramFileName;
  std::vector<std::unique_ptr<TModalScript>> FScripts;
  std::vector<TModalSeen> FSeen;
  TScriptMaker FMakeScript;
  std::vector<TErrorSeen> FErrors;
  std::vector<TRepaintSeen> FRepaints;
};
