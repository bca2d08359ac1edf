// The file chooser with the real main window: it walks from Unit1's BuildsDir, answers in
// MainForm's ChosenFile and titles its question with the main window's caption.
#include <gtest/gtest.h>

#include <string>

#include "dialogs/unit4.h"
#include "tests/app/mainform_fixture.h"

namespace {

class DirFormWithMainWindowTest : public MainFormTest {
protected:
  void SetUp() override {
    RegisterDirForm(); // the units' start routines, in their order
    MainFormTest::SetUp();
  }
  void TearDown() override {
    DirForm = nullptr;
    MainFormTest::TearDown();
  }
};

TEST_F(DirFormWithMainWindowTest, TheChooserSharesBuildsDirAndChosenFileWithTheMainWindow) {
  WriteGoodFolder();
  const std::string Team = Driver.WriteFile("builds/team.gtb", "x");
  TMainForm& Main = Create();
  Main.Timer1->SetEnabled(false); // no load while the chooser's loop runs
  const std::string Builds = Driver.ProgramFolder() + "builds";
  ASSERT_EQ(BuildsDir, Builds);

  Application->CreateForm(DirForm);
  TDirForm* First = DirForm;
  EXPECT_EQ(First->DirTree->Items()[First->DirTree->ItemIndex()],
            std::string(2 * (First->DirTree->Items().Count() - 1), ' ') + "builds");
  First->OpenMode = false;
  First->FileExtension = ".gtb";
  Main.ChosenFile.clear();
  Driver.WhenModal().Tap(60, 35).Tap(194, 158); // the row of team.gtb, OK
  Driver.WhenModal().PressButton("Ja");
  First->ShowModal();
  EXPECT_EQ(Main.ChosenFile, Team);
  ASSERT_EQ(Driver.ModalsSeen().size(), 2u);
  EXPECT_EQ(Driver.ModalsSeen()[1].Caption, "Tarvil mobile");

  // "^" in one window moves Unit1's BuildsDir, where the next window starts.
  Application->CreateForm(DirForm);
  DirForm->OpenMode = true;
  DirForm->FileExtension = ".gtb";
  Main.ChosenFile.clear();
  Driver.WhenModal().Tap(219, 18).Close();
  DirForm->ShowModal();
  EXPECT_EQ(Main.ChosenFile, "");
  EXPECT_EQ(BuildsDir, ExcludeTrailingPathDelimiter(Driver.ProgramFolder()));
  Application->CreateForm(DirForm);
  EXPECT_NE(DirForm, First);
  EXPECT_EQ(DirForm->ListBox->Items().IndexOf("\\builds"), 0);
}

} // namespace
