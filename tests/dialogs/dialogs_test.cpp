// The about window "Info" and the help window "Hilfe": their layout and texts, and a window
// created for each showing, shown modally and freed when it closes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "dialogs/unit2.h"
#include "dialogs/unit3.h"
#include "platform/lcl/testdriver.h"

namespace {

struct TLabelCase {
  std::string Name;
  int Top;
  int Height; // the help labels' fixed heights
  std::string Text;
};

// The height Text takes when wrapped at the label's width in the label's font.
int WrappedHeight(const TLabel& Label) {
  TLabel Probe(nullptr);
  Probe.Font() = Label.Font();
  Probe.SetBounds(0, 0, Label.Width(), 1);
  Probe.SetWordWrap(true);
  Probe.SetCaption(Label.Caption());
  return Probe.Height();
}

void ExpectDialogFrame(const TForm& Form, const std::string& Caption, int Height) {
  EXPECT_EQ(Form.Caption(), Caption);
  EXPECT_EQ(Form.BorderStyle(), TFormBorderStyle::bsDialog);
  EXPECT_EQ(Form.ClientWidth(), 238);
  EXPECT_EQ(Form.ClientHeight(), Height);
  EXPECT_EQ(Form.Menu(), nullptr);
  EXPECT_EQ(std::abs(Form.Font().Height), 9);
}

void ExpectOpaque(const TLabel& Label) {
  EXPECT_FALSE(Label.Transparent()) << Label.Name();
  EXPECT_EQ(Label.Color(), clBtnFace) << Label.Name();
  EXPECT_EQ(std::abs(Label.Font().Height), 9) << Label.Name();
}

class DialogTest : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterAboutForm();
    RegisterHelpForm();
    // The dialogs open over a main window: closing the first window would end the program.
    Application->CreateForm(Main);
  }
  void TearDown() override {
    AboutForm = nullptr;
    HelpForm = nullptr;
  }
  TTestDriver Driver;
  TForm* Main = nullptr;
};

TEST_F(DialogTest, TheAboutWindowShowsNameAndPictureWithTheCreditsBelow) {
  Application->CreateForm(AboutForm);
  TAboutForm& F = *AboutForm;
  ExpectDialogFrame(F, "Info", 112);
  EXPECT_EQ(F.Name(), "AboutForm");

  EXPECT_EQ(F.Shape1->Shape(), TShapeType::stRoundRect);
  EXPECT_EQ(F.Shape1->Pen().Color, clWhite);
  EXPECT_EQ(F.Shape1->Brush().Color, clWhite);
  EXPECT_EQ((std::vector{F.Shape1->Left(), F.Shape1->Top(), F.Shape1->Width(), F.Shape1->Height()}),
            (std::vector{8, 8, 28, 28}));
  EXPECT_EQ((std::vector{F.Image1->Left(), F.Image1->Top(), F.Image1->Width(), F.Image1->Height()}),
            (std::vector{12, 10, 20, 24}));
  EXPECT_EQ(F.Image1->Picture().Bitmap().Width(), 20);
  EXPECT_EQ(F.Image1->Picture().Bitmap().Height(), 24);

  EXPECT_EQ(F.AppName->Caption(), "Tarvil mobile v0.1 alpha");
  EXPECT_TRUE(F.AppName->Font().Bold);
  // Author, the two picture credits, the two data credits, the XML scanner: the gaps between
  // the groups are part of the layout.
  const std::vector<std::pair<TLabel*, int>> Lines = {
      {F.AppName, 8}, {F.Label1, 20}, {F.Label2, 36}, {F.Label3, 48},
      {F.Label4, 64}, {F.Label5, 76}, {F.Label6, 92}};
  for (const auto& [Label, Top] : Lines) {
    SCOPED_TRACE(Label->Name());
    EXPECT_EQ(Label->Left(), 39);
    EXPECT_EQ(Label->Top(), Top);
    EXPECT_TRUE(Label->AutoSize());
    EXPECT_FALSE(Label->Caption().empty());
    ExpectOpaque(*Label);
    // Every line fits the 240-pixel-wide screen without scrolling.
    EXPECT_LE(Label->Left() + Label->Width(), F.ClientWidth());
    EXPECT_LE(Label->Top() + Label->Height(), F.ClientHeight());
  }
  EXPECT_NE(F.Label6->Caption().find("Expat"), std::string::npos);
}

TEST_F(DialogTest, TheHelpWindowShowsItsSixParagraphs) {
  Application->CreateForm(HelpForm);
  THelpForm& F = *HelpForm;
  ExpectDialogFrame(F, "Hilfe", 188);
  EXPECT_EQ(F.Name(), "HelpForm");
  const std::vector<TLabelCase> Cases = {
      {"AppName", 8, 12, "Willkommen bei Tarvil mobile!"},
      {"AppName1", 24, 36,
       "Um zu beginnen, öffne eine Datei oder erstelle eine neue. Die Befehle findest du im "
       "„Datei“-Menü. Das Programm arbeitet mit „Velmora“-Dateien."},
      {"AppName2", 64, 24,
       "Es erscheint nun eine Anordnung von Fertigkeits- und Klassenicons auf dem Bildschirm."},
      {"AppName3", 92, 12, "Die Klassen kannst durch Antippen durchschalten."},
      {"AppName4", 108, 36,
       "Wenn du eine Fertigkeit antippst, werden unten Informationen zu ihr angezeigt. Du kannst "
       "nun im „Fertigkeiten“-Menü eine neue Fertigkeit wählen."},
      {"AppName5", 144, 36,
       "Wenn du eine Fertigkeit mit rotem Rahmen antippst, schaltest du vom Auswahl- in den "
       "Vertauschen- und bei einem weiteren Mal in den Kopieren-Modus."},
  };
  for (const TLabelCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    auto* Label = dynamic_cast<TLabel*>(F.FindComponent(Case.Name));
    ASSERT_NE(Label, nullptr);
    EXPECT_EQ(Label->Caption(), Case.Text);
    EXPECT_EQ(Label->Left(), 8);
    EXPECT_EQ(Label->Top(), Case.Top);
    EXPECT_EQ(Label->Width(), 222);
    EXPECT_EQ(Label->Height(), Case.Height);
    EXPECT_FALSE(Label->AutoSize());
    EXPECT_TRUE(Label->WordWrap());
    ExpectOpaque(*Label);
    // The paragraph is not cut off at the bottom.
    EXPECT_LE(WrappedHeight(*Label), Case.Height);
  }
}

TEST_F(DialogTest, EachShowingIsAFreshModalWindowThatTheTitleBarCloses) {
  std::string Original;
  for (int Showing = 0; Showing < 2; ++Showing) {
    Application->CreateForm(AboutForm);
    EXPECT_EQ(AboutForm->Name(), "AboutForm"); // the window before was freed
    if (Showing == 0)
      Original = AboutForm->Label1->Caption();
    else
      EXPECT_EQ(AboutForm->Label1->Caption(), Original); // built anew from the definition
    TAboutForm* Shown = AboutForm;
    auto& Script = Driver.WhenModal().Do([Shown] { EXPECT_TRUE(Shown->Modal()); });
    if (Showing == 0) Script.Screenshot("dialog_about");
    // A change to this window must not reach the next one.
    Script.Do([Shown] { Shown->Label1->SetCaption("geändert"); }).Close();
    AboutForm->ShowModal();
    EXPECT_FALSE(AboutForm->Visible());
    delete AboutForm;
  }
  ASSERT_EQ(Driver.ModalsSeen().size(), 2u);
  EXPECT_EQ(Driver.ModalsSeen()[1].Caption, "Info");

  Application->CreateForm(HelpForm);
  Driver.WhenModal().Screenshot("dialog_help").Close();
  HelpForm->ShowModal();
  delete HelpForm;
  Application->CreateForm(HelpForm);
  EXPECT_EQ(HelpForm->AppName->Caption(), "Willkommen bei Tarvil mobile!");
  Driver.WhenModal().Close();
  HelpForm->ShowModal();
  delete HelpForm;
  ASSERT_EQ(Driver.ModalsSeen().size(), 4u);
  EXPECT_EQ(Driver.ModalsSeen()[3].Caption, "Hilfe");
}

} // namespace
