// Windows built from stored definitions: every control kind in its place, binding of fields
// and handlers by name, and the errors a definition can make.
#include <gtest/gtest.h>

#include "platform/lcl/testdriver.h"
#include "sample_form.h"

namespace {

// Fixture for every test below: SetUp calls RegisterSampleForm with the driver's program folder
// before each test body, so each test's CreateForm finds the sample definition, and the driver
// lives exactly as long as one test.
class FormDefinitionTest : public ::testing::Test {
protected:
  void SetUp() override { RegisterSampleForm(Driver.ProgramFolder()); }
  TTestDriver Driver;
};

// Expected place and size of one control, as the loop in BuildsEveryControlKindInItsPlace compares
// them field by field.
struct TBounds {
  TControl* Control;
  int Left, Top, Width, Height;
};

// Creates the sample window once and checks everything the definition sets: form properties,
// control bounds, parents and order, per-kind settings, menus, timer, image list and lookup by
// name.
TEST_F(FormDefinitionTest, BuildsEveryControlKindInItsPlace) {
  Application->CreateForm(SampleForm);
  TSampleForm& F = *SampleForm;
  EXPECT_EQ(F.Name(), "SampleForm");
  EXPECT_EQ(F.Caption(), "Probe");
  EXPECT_EQ(F.ClientWidth(), 240);
  EXPECT_EQ(F.ClientHeight(), 268);
  EXPECT_EQ(F.Color(), clBtnFace);
  EXPECT_EQ(F.Menu(), F.MainMenu);
  EXPECT_EQ(Application->MainForm(), &F);

  // List's place (0, 0) is relative to the panel, because List is the panel's child, as the parent
  // check below confirms.
  for (const TBounds& B : std::initializer_list<TBounds>{
           {F.Picture, 0, 0, 40, 40},
           {F.Grid, 90, 0, 52, 52},
           {F.Frame, 115, 0, 26, 26},
           {F.Under, 0, 44, 80, 12},
           {F.Panel, 0, 60, 240, 100},
           {F.List, 0, 0, 120, 90},
           {F.Radio2, 130, 20, 80, 16},
           {F.Combo, 0, 165, 200, 19},
           {F.Edit, 0, 190, 150, 19},
           {F.Button, 160, 190, 70, 19},
           {F.Desc, 105, 215, 130, 40},
       }) {
    // Names the control in any failure, so a wrong row of the table is found without counting
    // rows.
    SCOPED_TRACE(B.Control->Name());
    EXPECT_EQ(B.Control->Left(), B.Left);
    EXPECT_EQ(B.Control->Top(), B.Top);
    EXPECT_EQ(B.Control->Width(), B.Width);
    EXPECT_EQ(B.Control->Height(), B.Height);
  }

  // Parents and stacking: children of the panel lie on it, in definition order.
  EXPECT_EQ(F.List->Parent(), F.Panel);
  EXPECT_EQ(F.PanelLabel->Parent(), F.Panel);
  // Covered lies directly on the form, so the panel's count of 4 holds only its own children, with
  // List first and PanelLabel last as defined.
  EXPECT_EQ(F.Covered->Parent(), &F);
  ASSERT_EQ(F.Panel->ControlCount(), 4);
  EXPECT_EQ(F.Panel->Controls(0), F.List);
  EXPECT_EQ(F.Panel->Controls(3), F.PanelLabel);

  // Texts, looks and settings.
  EXPECT_EQ(F.Over->Caption(), "Top");
  EXPECT_EQ(F.Over->Font().Height, 9);
  EXPECT_TRUE(F.Over->Font().Bold);
  // An auto-sized label's width comes from its text, so only a range is checked: "Top" in a bold
  // 9-pixel font must be wider than 0 and narrower than 40.
  EXPECT_GT(F.Over->Width(), 0) << "an auto-sized label takes its text's width";
  EXPECT_LT(F.Over->Width(), 40);
  EXPECT_FALSE(F.Under->Transparent());
  EXPECT_EQ(F.Desc->Alignment(), TAlignment::taRightJustify);
  EXPECT_TRUE(F.Desc->WordWrap());
  EXPECT_EQ(F.Panel->Color(), RGBToColor(0x20, 0x90, 0xFF));
  EXPECT_EQ(F.Frame->Pen().Color, clRed);
  EXPECT_EQ(F.Frame->Brush().Style, TBrushStyle::bsClear);
  EXPECT_TRUE(F.List->Sorted());
  EXPECT_EQ(F.List->BorderStyle(), TBorderStyle::bsNone);
  EXPECT_EQ(F.List->TabOrder(), 0);
  EXPECT_EQ(F.Radio1->Caption(), "240x320");
  EXPECT_FALSE(F.Radio1->Checked());
  EXPECT_EQ(F.Combo->ItemHeight(), 11);
  EXPECT_EQ(F.Combo->DropDownCount(), 5);
  EXPECT_EQ(F.Edit->Text(), "kader");
  EXPECT_EQ(F.Button->Caption(), "OK");
  EXPECT_FALSE(F.Files->Visible());
  EXPECT_EQ(F.Files->Mask(), "*.gtb");
  // The file type is a set of flags joined with |, so both must be present and no others.
  EXPECT_EQ(F.Files->FileType(), ftDirectory | ftNormal);
  EXPECT_EQ(F.Picture->Picture().Bitmap().Width(), 40);
  EXPECT_TRUE(F.Grid->Picture().Empty());

  // Non-visual components.
  ASSERT_EQ(F.MainMenu->Items().Count(), 2);
  // File is the first top-level entry; its three children are checked by index, with a separator
  // line at index 1 and a disabled entry at index 2.
  TMenuItem& File = *F.MainMenu->Items().Items(0);
  EXPECT_EQ(File.Caption(), "Datei");
  ASSERT_EQ(File.Count(), 3);
  EXPECT_EQ(File.Items(0), F.FileNew);
  EXPECT_TRUE(File.Items(1)->IsLine());
  EXPECT_FALSE(File.Items(2)->Enabled());
  EXPECT_EQ(F.Timer1->Interval(), 1);
  EXPECT_FALSE(F.Timer1->Enabled());
  EXPECT_EQ(F.Icons->Count(), 3);
  EXPECT_EQ(F.Icons->Width(), 16);
  EXPECT_EQ(F.Icons->BkColor, clBtnFace);

  // Found by name, letter case ignored, as the families of controls are found at run time.
  EXPECT_EQ(F.FindComponent("panellabel"), F.PanelLabel);
  // File's parent holds the top-level entries, so Items(1) is the second of the two; a non-menu
  // name that matches nothing gives nullptr.
  EXPECT_EQ(F.FindComponent("ShowSkills"), File.Parent()->Items(1));
  EXPECT_EQ(F.FindComponent("Nothing"), nullptr);
}

// OnCreate must run only after the global SampleForm reference is set and every control and event
// exists, and it must run exactly once, so the log holds a single FormCreate.
TEST_F(FormDefinitionTest, OnCreateRunsLastWithTheReferenceAlreadySet) {
  Application->CreateForm(SampleForm);
  EXPECT_TRUE(SampleForm->ReferenceSetBeforeCreate);
  EXPECT_TRUE(SampleForm->CreatedComplete) << "every control and event exists in OnCreate";
  EXPECT_EQ(SampleForm->Log.Lines, std::vector<std::string>{"FormCreate"});

  // Only the first window becomes the main window.
  TSampleForm* First = SampleForm;
  // A fresh null reference for a second window of the same class: the main form stays the first
  // one, and the new window gets the suffix _1 so names stay unique.
  TSampleForm* Second = nullptr;
  Application->CreateForm(Second);
  EXPECT_EQ(Application->MainForm(), First);
  ASSERT_NE(Second, nullptr);
  EXPECT_NE(Second, First);
  EXPECT_EQ(Second->Name(), "SampleForm_1") << "a second window of a class gets a name of its own";
}

TEST_F(FormDefinitionTest, DrawsTheWindowAsDefined) {
  Application->CreateForm(SampleForm);
  TSampleForm& F = *SampleForm;
  // The window is shown before any pixel is read; Screenshot keeps an image under the given name
  // for inspection.
  Driver.Show(F);
  Driver.Screenshot(F, "forms_sample_window");
  const TColor Green = RGBToColor(0, 160, 0);
  // (20, 20) lies inside the 40 x 40 picture at the origin.
  EXPECT_EQ(Driver.PixelAt(F, 20, 20), Green) << "the picture";
  // x 115 is the frame's left column (Left 115), so the red pen shows there; x 120 is inside it,
  // where the clear brush lets the form's face colour through.
  EXPECT_EQ(Driver.PixelAt(F, 115, 10), clRed) << "the frame's outline";
  EXPECT_EQ(Driver.PixelAt(F, 120, 10), ColorToRGB(clBtnFace)) << "clear brush";
  // x 79 is the last column of Under (0 to 80), an opaque label filled with the window colour.
  EXPECT_EQ(Driver.PixelAt(F, 79, 50), ColorToRGB(clWindow)) << "the opaque label";
  // (230, 155) lies inside the panel (y 60 to 160), so the panel colour there shows that the panel
  // is drawn over the later label.
  EXPECT_EQ(Driver.PixelAt(F, 230, 155), RGBToColor(0x20, 0x90, 0xFF))
      << "the panel lies above the label declared after it";
  // The form's face colour must show at (100, 240), the place given to a hidden control, because
  // an invisible control draws nothing.
  EXPECT_EQ(Driver.PixelAt(F, 100, 240), ColorToRGB(clBtnFace)) << "a hidden control";
}

// --- Errors

class TProbeForm : public TForm {
public:
  using TForm::TForm;
  // A bare form for the error cases: its table publishes one notify handler, one mouse handler and
  // the field Label1, so each case breaks exactly one of these bindings.
  TLabel* Label1 = nullptr;
  void Click(TObject*) {}
  void MouseDown(TObject*, TMouseButton, TShiftState, int, int) {}

protected:
  const TPublishedTable& Published() const override {
    // Built once, on the first call, and shared by every TProbeForm; the table gives the class
    // name used in the messages.
    static const TPublishedTable Table =
        TPublishedTable::Of<TProbeForm>("TProbeForm",
                                        {
                                            {"Click", &TProbeForm::Click},
                                            {"MouseDown", &TProbeForm::MouseDown},
                                        },
                                        {{"Label1", &TProbeForm::Label1}});
    return Table;
  }
};

// One broken definition: Body goes between the root's opening and closing tags, and Message must
// occur somewhere in the error's text.
struct TErrorCase {
  const char* What;
  const char* Body; // the elements inside the form, from line 2 on
  const char* Message;
};

TEST_F(FormDefinitionTest, DefinitionErrorsNameTheDefinitionAndTheLine) {
  const TErrorCase Cases[] = {
      {"handler missing from the table", R"(<TLabel Name="Label1" OnClick="Nope"/>)",
       "Form definition TProbeForm, line 2: handler Nope of OnClick is not published by "
       "TProbeForm"},
      {"handler of another kind", "<TLabel Name=\"Label1\"\n OnMouseDown=\"Click\"/>",
       "line 3: handler Click is a notify handler, but OnMouseDown takes a mouse handler"},
      {"unknown control kind", "<TLabel Name=\"Label1\"/>\n<TGrid Name=\"G\"/>",
       "line 3: unknown control kind \"TGrid\""},
      {"unknown property", "<TLabel Name=\"Label1\"\n  Left=\"1\"\n  Colour=\"clRed\"/>",
       "line 4: unknown property \"Colour\" of TLabel"},
      {"duplicate name", "<TLabel Name=\"Label1\"/>\n<TImage Name=\"label1\"/>",
       "line 3: duplicate control name \"label1\""},
      {"field without a control", R"(<TLabel Name="Other"/>)",
       "line 1: field Label1 of TProbeForm has no control in the definition"},
      {"field of another type", R"(<TImage Name="Label1"/>)",
       "line 2: field Label1 of TProbeForm cannot hold the TImage Label1"},
      {"bad number", R"(<TLabel Name="Label1" Left="zwei"/>)",
       "line 2: \"zwei\" is not an integer (Left)"},
      {"a place the layer cannot hold", R"(<TLabel Name="Label1" Left="2147483647"/>)",
       "line 2: \"2147483647\" is not a number from -32768 to 32767 (Left)"},
      {"a negative size", R"(<TLabel Name="Label1" Width="-1"/>)",
       "line 2: \"-1\" is not a number from 0 to 32767 (Width)"},
      {"an image list of no size", "<TLabel Name=\"Label1\"/>\n<TImageList Width=\"0\"/>",
       "line 3: \"0\" is not a number from 1 to 1024 (Width)"},
      {"bad colour", R"(<TLabel Name="Label1" Color="blue"/>)",
       "line 2: \"blue\" is not a colour (Color)"},
      {"bad value of a choice", R"(<TLabel Name="Label1" Alignment="left"/>)",
       "is not one of taLeftJustify, taRightJustify, taCenter (Alignment)"},
      {"missing picture", R"(<TImage Name="Label1" Picture="NOPE"/>)",
       "line 2: no picture resource \"NOPE\" of type PNG"},
      {"menu entry outside a menu", "<TLabel Name=\"Label1\"/>\n<TMenuItem Caption=\"x\"/>",
       "line 3: TMenuItem lies outside a main menu"},
      {"malformed XML", "<TLabel Name=\"Label1\">\n</TImage>",
       "Form definition TProbeForm, line 3: mismatched tag"},
      {"a property's name inside another value",
       "<TLabel Name=\"Label1\" Caption=\"a\n Colour=\"\n Colour=\"clRed\"/>",
       "line 4: unknown property \"Colour\" of TLabel"},
      {"text inside a control", "<TLabel Name=\"Label1\">\nwords</TLabel>",
       "line 3: unexpected text in TLabel"},
  };
  for (const TErrorCase& Case : Cases) {
    SCOPED_TRACE(Case.What);
    // Wraps the case in the root element TProbeForm so that only the body differs between passes.
    std::string Definition =
        std::string("<TProbeForm Name=\"Probe\">\n") + Case.Body + "\n</TProbeForm>\n";
    // Registered before each CreateForm, so every pass loads its own case's text under the same
    // name and kind.
    RegisterTestResource("TProbeForm", "FORMDATA", Definition);
    // A non-null start value, so the check after the call shows that CreateForm itself set the
    // reference to null.
    TProbeForm* Probe = reinterpret_cast<TProbeForm*>(1);
    try {
      Application->CreateForm(Probe);
      ADD_FAILURE() << "no error";
    } catch (const EFormDefinitionError& E) {
      // A substring match, so cases can give either the full message or only its tail, and on
      // failure the whole message is printed.
      EXPECT_NE(E.Message().find(Case.Message), std::string::npos) << E.Message();
    }
    EXPECT_EQ(Probe, nullptr) << "the reference is emptied";
    // After each failure the application must own no component and have no main form, so the next
    // pass starts as the first did.
    EXPECT_EQ(Application->ComponentCount(), 0) << "the broken window is freed";
    EXPECT_EQ(Application->MainForm(), nullptr);
  }
}

TEST_F(FormDefinitionTest, AWrongRootOrMissingDefinitionIsAnError) {
  TProbeForm* Probe = nullptr;
  UnregisterResource("TProbeForm", "FORMDATA");
  // The inner catch checks the exact text and rethrows, so EXPECT_THROW still sees the error's
  // type.
  EXPECT_THROW(
      {
        try {
          Application->CreateForm(Probe);
        } catch (const EFormDefinitionError& E) {
          EXPECT_EQ(E.Message(), "Form definition TProbeForm is not registered (FORMDATA)");
          throw;
        }
      },
      EFormDefinitionError);
  RegisterTestResource("TProbeForm", "FORMDATA", "<TOtherForm>\n</TOtherForm>");
  try {
    Application->CreateForm(Probe);
    ADD_FAILURE() << "no error";
  } catch (const EFormDefinitionError& E) {
    EXPECT_EQ(E.Message(), "Form definition TProbeForm, line 1: the root element \"TOtherForm\" "
                           "does not name the form class TProbeForm");
  }
}

// An error in OnCreate leaves CreateForm: the window is not kept.
class TFailingForm : public TForm {
public:
  using TForm::TForm;
  // Throws from OnCreate; the test expects this very EConvertError to leave CreateForm unwrapped,
  // with the reference null and nothing left in the application.
  void FormCreate(TObject*) { throw EConvertError("\"x\" is an invalid integer"); }

protected:
  const TPublishedTable& Published() const override {
    static const TPublishedTable Table = TPublishedTable::Of<TFailingForm>(
        "TFailingForm", {{"FormCreate", &TFailingForm::FormCreate}});
    return Table;
  }
};

TEST_F(FormDefinitionTest, AnErrorInOnCreateLeavesCreateForm) {
  RegisterTestResource("TFailingForm", "FORMDATA",
                       R"(<TFailingForm OnCreate="FormCreate"></TFailingForm>)");
  TFailingForm* Failing = nullptr;
  EXPECT_THROW(Application->CreateForm(Failing), EConvertError);
  EXPECT_EQ(Failing, nullptr);
  EXPECT_EQ(Application->ComponentCount(), 0);
  // The error must reach the caller without any message box being shown.
  EXPECT_TRUE(Driver.ModalsSeen().empty()) << "no error box: the caller gets the error";
}

// A window whose creation shows a message box, as a failed start does.
class TStartForm : public TForm {
public:
  using TForm::TForm;
  // Bound by the table to the TTimer named Timer1 in the definition.
  TTimer* Timer1 = nullptr;
  TEventLog Log;
  // Shows a modal box first, so FormCreate is logged only after the box is answered.
  void FormCreate(TObject*) {
    Application->MessageBox("Fertigkeitsbilder nicht vorhanden!", "Error 19: Major Problem");
    Log.Add("FormCreate");
  }
  // Disables the timer before logging, so it fires once and the log ends at two lines.
  void Timer1Timer(TObject*) {
    Timer1->SetEnabled(false);
    Log.Add("Timer1Timer");
  }

protected:
  const TPublishedTable& Published() const override {
    static const TPublishedTable Table = TPublishedTable::Of<TStartForm>(
        "TStartForm",
        {{"FormCreate", &TStartForm::FormCreate}, {"Timer1Timer", &TStartForm::Timer1Timer}},
        {{"Timer1", &TStartForm::Timer1}});
    return Table;
  }
};

TEST_F(FormDefinitionTest, AFormsTimerRunsOnlyOnceItsCreationHasEnded) {
  RegisterTestResource("TStartForm", "FORMDATA", R"(<TStartForm OnCreate="FormCreate">
  <TTimer Name="Timer1" Interval="1" OnTimer="Timer1Timer"/>
</TStartForm>)");
  // The message box's own loop runs a while before it is answered.
  Driver.WhenModal().Do([&] { Driver.WaitUntil([] { return false; }, 50); }).PressButton("OK");
  TStartForm* Start = nullptr;
  Application->CreateForm(Start);
  // Only FormCreate is logged when CreateForm returns, although the one-interval timer could have
  // fired during the box's loop.
  EXPECT_EQ(Start->Log.Lines, std::vector<std::string>{"FormCreate"});
  // The timer's one run comes only after creation ends, within WaitUntil.
  ASSERT_TRUE(Driver.WaitUntil([&] { return Start->Log.Lines.size() == 2; }));
  EXPECT_EQ(Start->Log.Lines.back(), "Timer1Timer");
  EXPECT_EQ(Driver.ModalsSeen().at(0).Caption, "Error 19: Major Problem");
}

} // namespace
