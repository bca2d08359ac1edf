// The application object: modal windows inside modal windows, message boxes, the error box,
// the message loop and its end, immediate repainting, the program's icon and path, the screen.
#include <QApplication>
#include <QBuffer>
#include <QIcon>
#include <QImage>

#include <gtest/gtest.h>

#include "platform/lcl/testdriver.h"
#include "sample_form.h"

namespace {

using TLines = std::vector<std::string>;

// Form resource that SetUp registers for TDialogForm. The handler names and component names here
// must match the strings in TDialogForm::Published. ActiveControl gives DialogList the focus when
// the dialog is shown. The edit spans x 8–108 and y 80–99, and the button spans x 150–220 and y
// 80–99; the taps at (50, 89) and (160, 85) in the nested-modal test land on them.
const char* const DialogDefinition = R"(<?xml version="1.0" encoding="UTF-8"?>
<TDialogForm Name="DialogForm" Caption="Dialog" BorderStyle="bsDialog" ClientWidth="238"
             ClientHeight="112" Font.Height="-9" ActiveControl="DialogList"
             OnCloseQuery="FormCloseQuery">
  <TListBox Name="DialogList" Left="8" Top="8" Width="100" Height="60"/>
  <TEdit Name="NameEdit" Left="8" Top="80" Width="100" Height="19"/>
  <TButton Name="Next" Left="150" Top="80" Width="70" Height="19" Caption="Weiter"
           OnClick="NextClick"/>
</TDialogForm>
)";

// Dialog built from DialogDefinition. Its handlers and component fields are reached by the names
// listed in Published.
class TDialogForm : public TForm {
public:
  using TForm::TForm;
  TListBox* DialogList = nullptr;
  TEdit* NameEdit = nullptr;
  std::function<void()> OnNext;
  // Left null unless a test sets it, in which case FormCloseQuery logs nothing.
  TEventLog* Log = nullptr;

  // Never touches the bool, so every close is allowed. It logs the form's Name: "DialogForm" for
  // the first instance and "DialogForm_1" for one created while the first still exists.
  void FormCloseQuery(TObject*, bool&) {
    if (Log) Log->Add(Name() + " FormCloseQuery");
  }
  void NextClick(TObject*) {
    // OnNext may be empty, and then a click on the button does nothing.
    if (OnNext) OnNext();
  }

protected:
  const TPublishedTable& Published() const override {
    // Built once, on first call, and shared by every instance.
    static const TPublishedTable Table = TPublishedTable::Of<TDialogForm>(
        "TDialogForm",
        {{"FormCloseQuery", &TDialogForm::FormCloseQuery}, {"NextClick", &TDialogForm::NextClick}},
        {{"DialogList", &TDialogForm::DialogList}, {"NameEdit", &TDialogForm::NameEdit}});
    return Table;
  }
};

class ApplicationTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Both resources are registered before CreateForm so the sample form can be loaded from them.
    RegisterSampleForm(Driver.ProgramFolder());
    RegisterTestResource("TDialogForm", "FORMDATA", DialogDefinition);
    Application->CreateForm(SampleForm);
    F = SampleForm;
    // Each test's log starts empty, whatever creating the form logged.
    F->Log.Clear();
  }

  TTestDriver Driver;
  TSampleForm* F = nullptr;
};

struct TAnswerCase {
  int Flags;
  // nullptr: the box is closed by the title bar instead of a button.
  const char* Button; // nullptr: the title bar's close button
  int Answer;
};

TEST_F(ApplicationTest, AMessageBoxReturnsTheButtonPressed) {
  const TAnswerCase Cases[] = {
      {MB_YESNO, "Ja", IDYES},
      {MB_YESNO, "Nein", IDNO},
      {MB_YESNO, nullptr, IDNO},
      {MB_OK, "OK", IDOK},
  };
  for (const TAnswerCase& Case : Cases) {
    SCOPED_TRACE(Case.Button ? Case.Button : "closed");
    // The script must be queued before MessageBox, which blocks until the box is closed; the
    // driver runs it once the box is up.
    TModalScript& Script = Driver.WhenModal();
    if (Case.Button)
      Script.PressButton(Case.Button);
    else
      Script.Close();
    // Closing a yes/no box without a button gives IDNO, as the third case expects.
    EXPECT_EQ(Application->MessageBox("Möchtest du die Datei überschreiben?\r\n\r\n",
                                      "Tarvil mobile", Case.Flags),
              Case.Answer);
  }
  // Four boxes recorded; the recorded text turns each CR LF into a plain LF.
  ASSERT_EQ(Driver.ModalsSeen().size(), 4u);
  EXPECT_EQ(Driver.ModalsSeen()[0].Caption, "Tarvil mobile");
  EXPECT_EQ(Driver.ModalsSeen()[0].Text, "Möchtest du die Datei überschreiben?\n\n");
}

TEST_F(ApplicationTest, AMessageBoxFitsTheScreenAndWrapsLongTexts) {
  const std::string Path = "/Storage Card/Eigene Dateien/"
                           "TeambuildDateiMitEinemNamenOhneLeerzeichenUndOhneBindestriche.gtb";
  const struct {
    std::string Text;
    int Flags;
  } Boxes[] = {
      {"OK", MB_OK},
      {"Möchtest du die Datei überschreiben?\r\n\r\n\r\n\r\n", MB_YESNO},
      {"Möchtest du Tarvil mobile wirklich schließen?\r\n\r\n\r\n\r\n", MB_YESNO},
      {"Unable to create file \"" + Path + "\"", MB_OK},
  };
  for (const auto& Box : Boxes) {
    // &Box - Boxes is the case's index, so the screenshots are named application_box_0 to
    // application_box_3.
    Driver.WhenModal()
        .Screenshot("application_box_" + std::to_string(&Box - Boxes))
        .PressButton(Box.Flags == MB_YESNO ? "Ja" : "OK");
    Application->MessageBox(Box.Text, "Tarvil mobile", Box.Flags);
  }
  ASSERT_EQ(Driver.ModalsSeen().size(), 4u);
  for (const TModalSeen& Seen : Driver.ModalsSeen()) {
    SCOPED_TRACE(Seen.Text);
    // Every box, short or long, stays within 240 pixels of width.
    EXPECT_LE(Seen.Bounds.Width(), 240);
    EXPECT_GT(Seen.Bounds.Width(), 0);
  }
  // The file name has no blank to wrap at: it breaks where it must, over several lines, and
  // stays whole in the text.
  EXPECT_EQ(Driver.ModalsSeen()[3].Text, "Unable to create file \"" + Path + "\"");
  // The path without blanks wraps over extra lines, making its box at least 20 pixels taller than
  // the one-line "OK" box.
  EXPECT_GE(Driver.ModalsSeen()[3].Bounds.Height(), Driver.ModalsSeen()[0].Bounds.Height() + 20);
  EXPECT_LT(Driver.ModalsSeen()[0].Bounds.Width(), 200) << "a short text makes a narrow box";
}

// However long the text, the box stays on the handheld's screen with its buttons inside it;
// the text is cut to what the box can hold. The texts are made here, megabytes each.
TEST_F(ApplicationTest, AMessageBoxWithAHugeTextFitsTheScreenWithItsButtons) {
  // 2^19 pairs of "9 " make 1,048,576 bytes with a blank after each digit.
  std::string Spaced;
  for (int i = 0; i < (1 << 19); ++i) Spaced += "9 ";
  std::string Lines;
  for (int i = 0; i < 100000; ++i)
    Lines += "Zeile " + std::to_string(i) + ", breiter als die Box mit ihrem Text\r\n";
  // Grows by 7 bytes per "Ordner/" from 1: after 2857 steps it is exactly 20000 bytes.
  std::string Path = "/";
  while (Path.size() < 20000) Path += "Ordner/";
  // Cases: 10 MiB (10 << 20 bytes) with no place to wrap, a megabyte of short words, 3000 bytes
  // that just overflow the height, 100000 CR LF lines, and a path inside quotes.
  const struct {
    const char* Name;
    std::string Text;
    int Flags;
    const char* Button;
    int Answer;
  } Boxes[] = {
      {"no_blanks", std::string(10 << 20, 'x'), MB_OK, "OK", IDOK},
      {"spaced_digits", Spaced, MB_OK, "OK", IDOK},
      {"just_too_high", Spaced.substr(0, 3000), MB_OK, "OK", IDOK},
      {"lines", Lines, MB_YESNO, "Nein", IDNO},
      {"long_path", "Unable to open file \"" + Path + "\"", MB_YESNO, "Ja", IDYES},
  };
  for (const auto& Box : Boxes) {
    SCOPED_TRACE(Box.Name);
    // The box's record is found by the count before the call, not by a fixed index.
    const std::size_t Index = Driver.ModalsSeen().size();
    Driver.WhenModal()
        .Screenshot(std::string("application_huge_box_") + Box.Name)
        .PressButton(Box.Button);
    EXPECT_EQ(Application->MessageBox(Box.Text, "Tarvil mobile", Box.Flags), Box.Answer);
    ASSERT_EQ(Driver.ModalsSeen().size(), Index + 1);
    const TModalSeen& Seen = Driver.ModalsSeen()[Index];
    // A huge text fills the full 240 pixels of width and between 201 and 320 pixels of height.
    EXPECT_EQ(Seen.Bounds.Width(), 240) << "the text fills the width";
    EXPECT_LE(Seen.Bounds.Height(), 320);
    EXPECT_GT(Seen.Bounds.Height(), 200) << "the text fills the height it may take";
    ASSERT_EQ(Seen.Buttons.size(), Box.Flags == MB_YESNO ? 2u : 1u);
    // Each button must lie fully inside the box and keep a usable height of more than 10 pixels.
    for (const TButtonSeen& Button : Seen.Buttons) {
      SCOPED_TRACE(Button.Caption);
      EXPECT_GE(Button.Bounds.Left, 0);
      EXPECT_GE(Button.Bounds.Top, 0);
      EXPECT_LE(Button.Bounds.Right, Seen.Bounds.Width());
      EXPECT_LE(Button.Bounds.Bottom, Seen.Bounds.Height());
      EXPECT_GT(Button.Bounds.Height(), 10);
    }
  }
}

TEST_F(ApplicationTest, AModalWindowRunsInsideAModalWindow) {
  TEventLog& Log = F->Log;
  TDialogForm* Outer = nullptr;
  TDialogForm* Inner = nullptr;
  Driver.Show(*F);
  // Runs when the sample form's button is tapped at (190, 198).
  F->OnButton = [&] {
    Application->CreateForm(Outer);
    Outer->Log = &Log;
    Outer->OnNext = [&] {
      Application->CreateForm(Inner);
      Inner->Log = &Log;
      Inner->ShowModal();
      Log.Add("inner returned");
      delete Inner;
      Inner = nullptr;
    };
    EXPECT_EQ(Outer->ShowModal(), mrCancel);
    Log.Add("outer returned");
    delete Outer;
    Outer = nullptr;
  };
  // Scripts are used in order: this one by the outer dialog, the next one by the inner dialog. The
  // inner window opens inside this Tap, runs the second script and is freed before the following
  // Do runs.
  Driver.WhenModal()
      .Do([&] { EXPECT_TRUE(Outer->DialogList->Focused()) << "the active control has the focus"; })
      .Tap(160, 85) // "Weiter", which opens the inner window
      .Do([&] { EXPECT_EQ(Inner, nullptr) << "the inner window has come and gone"; })
      .Screenshot("application_outer_dialog")
      .Close();
  Driver.WhenModal()
      .Tap(50, 89) // the edit
      .Type("kader")
      .Do([&] { EXPECT_EQ(Inner->NameEdit->Text(), "kader"); })
      .Screenshot("application_inner_dialog")
      .Close();
  // Returns only after both modal loops have ended.
  Driver.Tap(*F, 190, 198);
  // Each dialog's close query comes before its ShowModal returns, so the inner dialog's lines come
  // first.
  EXPECT_EQ(Log.Lines, (TLines{"Button.OnClick", "DialogForm_1 FormCloseQuery", "inner returned",
                               "DialogForm FormCloseQuery", "outer returned"}));
  ASSERT_EQ(Driver.ModalsSeen().size(), 2u);
  EXPECT_EQ(Driver.ModalsSeen()[0].Caption, "Dialog");
  EXPECT_NE(Driver.ModalsSeen()[0].Form, nullptr);
  // Only the sample form is left once both dialogs are deleted.
  EXPECT_EQ(Application->ComponentCount(), 1) << "both windows were freed";
}

TEST_F(ApplicationTest, AnErrorInAHandlerShowsTheErrorBoxAndTheProgramGoesOn) {
  Driver.Show(*F);
  int Calls = 0;
  F->OnButton = [&] {
    ++Calls;
    // First tap: a file error, second: a standard exception, third: no error. So there are two
    // error boxes, and all three taps are logged.
    if (Calls == 1) throw EFCreateError("Unable to create file \"/x/trvlscrn.png\"");
    if (Calls == 2) throw std::runtime_error("kaputt");
  };
  // One script per error box, in the order the boxes appear.
  Driver.WhenModal().PressButton("OK");
  Driver.WhenModal().PressButton("OK");
  Driver.Tap(*F, 190, 198);
  Driver.Tap(*F, 190, 198);
  Driver.Tap(*F, 190, 198);
  EXPECT_EQ(Calls, 3);
  ASSERT_EQ(Driver.ModalsSeen().size(), 2u);
  EXPECT_EQ(Driver.ModalsSeen()[0].Text, "Unable to create file \"/x/trvlscrn.png\"");
  // The caption is the program's name, the last part of ExeName.
  EXPECT_EQ(Driver.ModalsSeen()[0].Caption, "tarvil") << "the program's name";
  EXPECT_EQ(Driver.ModalsSeen()[1].Text, "kaputt");
  EXPECT_EQ(F->Log.Lines.size(), 3u) << "every tap reached the handler";
}

TEST_F(ApplicationTest, RunShowsTheMainWindowUntilItsCloseIsAllowed) {
  int Ticks = 0;
  TTimer Closer(F);
  // Fires from inside Run's loop.
  Closer.SetInterval(1);
  Closer.OnTimer = [&](TObject*) {
    ++Ticks;
    EXPECT_TRUE(F->Visible());
    // First tick: AllowClose is false, so the close is refused and Run goes on. Second tick: the
    // close is allowed and Run returns.
    F->AllowClose = Ticks > 1;
    Driver.CloseWindow(*F); // the title bar's close button
  };
  Application->Run();
  EXPECT_EQ(Ticks, 2) << "the first close was refused";
  EXPECT_EQ(F->Log.Lines, (TLines{"FormCloseQuery", "FormCloseQuery"}));
  EXPECT_TRUE(Application->Terminated());
  EXPECT_FALSE(F->Visible());
}

TEST_F(ApplicationTest, ATerminateBeforeRunMakesRunReturnAtOnce) {
  // Terminate before Run makes Run return without showing the main window.
  Application->Terminate();
  Application->Run();
  EXPECT_FALSE(F->Visible()) << "the main window was never shown";
}

TEST_F(ApplicationTest, TerminateInsideAModalWindowEndsItAndTheProgram) {
  TDialogForm* Dialog = nullptr;
  bool AfterTerminate = false;
  TTimer Opener(F);
  Opener.SetInterval(1);
  Opener.OnTimer = [&](TObject*) {
    // Disabled first, because the timer could otherwise fire again inside ShowModal's own loop and
    // open a second dialog.
    Opener.SetEnabled(false);
    Application->CreateForm(Dialog);
    Dialog->ShowModal();
    AfterTerminate = Application->Terminated();
  };
  // Terminate ends this modal loop; ShowModal returns, and then Run ends.
  Driver.WhenModal().Do([] { Application->Terminate(); });
  Application->Run();
  EXPECT_TRUE(AfterTerminate) << "the modal loop ended and its caller went on";
}

TEST_F(ApplicationTest, RepaintPaintsAtOnceWhileTheLoopIsBusy) {
  Driver.Show(*F);
  Driver.ProcessEvents();
  // ColorToRGB turns the system colour into the RGB value read from the screen.
  ASSERT_EQ(Driver.ScreenPixelAt(*F, 70, 50), ColorToRGB(clWindow));
  // As inside a load: no message is handled between these steps.
  F->Under->SetColor(clRed);
  EXPECT_EQ(Driver.ScreenPixelAt(*F, 70, 50), ColorToRGB(clWindow)) << "not painted yet";
  F->Under->Repaint();
  EXPECT_EQ(Driver.ScreenPixelAt(*F, 70, 50), clRed);
  // The whole window: its own face and its windowed controls.
  F->SetColor(clWhite);
  F->Panel->SetColor(clRed);
  // Repaint of the form paints its own face and its windowed children at once.
  F->Repaint();
  EXPECT_EQ(Driver.ScreenPixelAt(*F, 60, 20), clWhite);
  EXPECT_EQ(Driver.ScreenPixelAt(*F, 200, 100), clRed);
}

TEST_F(ApplicationTest, TheDriverRecordsEachImmediateRepaintWithCaptionAndWidth) {
  Driver.Show(*F);
  Driver.ClearRepaints();
  // Each record keeps the caption and width at the time of the repaint, so the first record stays
  // "Eins".
  F->Over->SetCaption("Eins");
  F->Over->Repaint();
  F->Over->SetCaption("Zwei");
  F->Frame->SetWidth(40);
  F->Frame->Repaint();
  // Invalidate adds no record, so five repaints are counted: Over, Frame, Over, List, SampleForm.
  F->Over->Invalidate(); // painted later by the loop: not an immediate repaint
  F->Over->Repaint();
  F->List->Repaint();
  F->Repaint();
  const auto& Seen = Driver.RepaintsSeen();
  ASSERT_EQ(Seen.size(), 5u);
  EXPECT_EQ(Seen[0].Name, "Over");
  EXPECT_EQ(Seen[0].Caption, "Eins");
  EXPECT_EQ(Seen[1].Name, "Frame");
  EXPECT_EQ(Seen[1].Width, 40);
  EXPECT_EQ(Seen[1].Caption, "");
  EXPECT_EQ(Seen[2].Caption, "Zwei");
  EXPECT_EQ(Seen[3].Name, "List");
  EXPECT_EQ(Seen[4].Name, "SampleForm");
  EXPECT_EQ(Seen[4].Caption, "Probe");
  EXPECT_EQ(Driver.RepaintsOf("Over").size(), 2u);
  // Painting done by the loop adds no records.
  Driver.ProcessEvents(); // the loop's own painting is no repaint asked for
  EXPECT_EQ(Driver.RepaintsSeen().size(), 5u);
  Driver.ClearRepaints();
  EXPECT_TRUE(Driver.RepaintsSeen().empty());
}

TEST_F(ApplicationTest, ClosingTheMainWindowFromCodeEndsTheProgram) {
  Driver.Show(*F);
  // Closing the main window runs its close query, then ends the program.
  F->Close();
  EXPECT_EQ(F->Log.Lines, TLines{"FormCloseQuery"});
  EXPECT_TRUE(Application->Terminated());
  EXPECT_FALSE(F->Visible());
}

TEST_F(ApplicationTest, AVisibleWindowCannotBeShownModally) {
  Driver.Show(*F);
  // ShowModal on a form that is already visible throws.
  EXPECT_THROW(F->ShowModal(), EInvalidOperation);
}

TEST_F(ApplicationTest, ProgramPathIconAndScreen) {
  EXPECT_EQ(Application->ExeName(), Driver.ProgramFolder() + "tarvil");

  // With no MAINICON resource registered, Initialize leaves the window icon as it is.
  Application->Initialize(); // without an icon resource: nothing happens
  // A 32 × 32 red icon is encoded as ICO in memory and registered as MAINICON so that Initialize
  // picks it up.
  QImage Icon(32, 32, QImage::Format_ARGB32);
  Icon.fill(Qt::red);
  QByteArray Bytes;
  QBuffer Buffer(&Bytes);
  Buffer.open(QIODevice::WriteOnly);
  ASSERT_TRUE(Icon.save(&Buffer, "ICO"));
  RegisterTestResource("MAINICON", "ICO", Bytes.toStdString());
  Application->Initialize();
  EXPECT_FALSE(QApplication::windowIcon().isNull());
  EXPECT_EQ(QApplication::windowIcon().pixmap(32).toImage().pixelColor(5, 5), QColor(Qt::red));
  // Removed again so the resource does not stay registered after this test.
  UnregisterResource("MAINICON", "ICO");

  // Setting PixelsPerInch to 0 goes back to the screen's own value, saved here.
  int Own = Screen->PixelsPerInch();
  EXPECT_GT(Own, 0);
  Screen->SetPixelsPerInch(192);
  EXPECT_EQ(Screen->PixelsPerInch(), 192);
  Screen->SetPixelsPerInch(0);
  EXPECT_EQ(Screen->PixelsPerInch(), Own);
}

} // namespace
