// The file commands through the menu: New, Open, Save, Save As with the chooser's answer,
// the close request with its three branches, help and about.
#include "loaded_fixture.h"

#include <sys/stat.h>

#include <string>
#include <vector>

#include "dialogs/unit2.h"
#include "dialogs/unit3.h"
#include "dialogs/unit4.h"
#include "unprivileged.h"

namespace {

using namespace tarvilmobileconstants;

// A team build unlike any new one: secondaries, and in every slot a skill of the loaded
// database that the name tables know, so that a file keeps it.
TTeamBuild SampleTeam() {
  // Takes the first 64 ids from 3 up whose database entry holds its own number and whose name the
  // tables know. The expectation below fails when the database offers fewer.
  std::vector<std::int32_t> Known;
  for (std::int32_t Id = 3; Id < SkillTableSize && Known.size() < 64; ++Id)
    if (SkillData[Id].Id == Id && !SkillNameFromId(Id).empty()) Known.push_back(Id);
  EXPECT_EQ(Known.size(), 64u);
  TTeamBuild Team{};
  // Character c gets primary c + 1 and secondary 10 - c: character 0 has 1 and 10, and character 7
  // has 8 and 3. So no secondary is 0, unlike in a new team build.
  for (int c = 0; c < 8; ++c) {
    Team[c].Primary = static_cast<std::uint8_t>(c + 1);
    Team[c].Secondary = static_cast<std::uint8_t>(10 - c);
    // Slot s of character c takes the (c * 8 + s)th known id; character 2, slot 5 takes Known[21].
    for (int s = 0; s < 8; ++s) Team[c].Skills[s] = Known.at(c * 8 + s);
  }
  return Team;
}

// ".gtb" is appended unless the name already ends in exactly ".gtb" in lower case. So ".GTB" and
// ".gtb.txt" get it too, and so does "/b/gtb", which has no dot.
TEST(TeamBuildExtension, IsAppendedUnlessTheNameEndsInItWithItsLetterCase) {
  EXPECT_EQ(WithTeamBuildExtension("/b/kader"), "/b/kader.gtb");
  EXPECT_EQ(WithTeamBuildExtension("/b/kader.gtb"), "/b/kader.gtb");
  EXPECT_EQ(WithTeamBuildExtension("/b/kader.GTB"), "/b/kader.GTB.gtb");
  EXPECT_EQ(WithTeamBuildExtension("/b/kader.gtb.txt"), "/b/kader.gtb.txt.gtb");
  EXPECT_EQ(WithTeamBuildExtension("/b/gtb"), "/b/gtb.gtb");
}

class FileCommandsTest : public LoadedTest {
protected:
  void SetUp() override {
    LoadedTest::SetUp();
    Form = &StartLoaded();
    // Ends in a slash, so file names are appended directly.
    Builds = Driver.ProgramFolder() + "builds/";
  }

  // The chooser's answer as its contract gives it: ChosenFile set, then the window closed.
  void WhenChooserAnswers(const std::string& Path) {
    // Queues a script for the next modal window. It records the chooser and its OpenMode, checks
    // the extension and that ChosenFile was emptied, sets ChosenFile, and only then closes the
    // window, so the command reads the answer once the modal returns.
    Driver.WhenModal()
        .Do([this, Path] {
          Shown.push_back(DirForm);
          Modes.push_back(DirForm->OpenMode);
          EXPECT_EQ(DirForm->FileExtension, ".gtb");
          EXPECT_EQ(Form->ChosenFile, "") << "emptied before the chooser is shown";
          Form->ChosenFile = Path;
        })
        .Close();
  }
  // An empty answer is how the tests give a chooser closed without a choice.
  void WhenChooserIsClosed() { WhenChooserAnswers(""); }
  // The user's way: the chooser's name field emptied, Name typed into it, then OK.
  void WhenNameIsTyped(const std::string& Name, const std::string& Screenshot = "") {
    // Records the chooser like WhenChooserAnswers, but leaves ChosenFile to the window itself: the
    // name field is emptied, tapped and typed into, and OK is pressed.
    TModalScript& Script = Driver.WhenModal();
    Script.Do([this] {
      Shown.push_back(DirForm);
      Modes.push_back(DirForm->OpenMode);
      DirForm->FileNameEdit->SetText("");
    });
    Script.Tap(60, 158).Type(Name);
    if (!Screenshot.empty()) Script.Screenshot(Screenshot);
    Script.PressButton("OK");
  }

  // Reports whether the entry of the "Datei" menu could be chosen; every test asserts it.
  bool Choose(const std::string& Entry) { return Driver.ChooseMenuItem(*Form, "Datei", Entry); }

  std::string WriteTeam(const std::string& Name, const TTeamBuild& Team) {
    // Writes through the program's own saver and returns the full path, for comparing with
    // BuildFileName.
    SaveTeamBuild(Builds + Name, Team);
    return Builds + Name;
  }

  TMainForm* Form = nullptr;
  std::string Builds;
  // Each shown chooser adds one entry to both vectors, so their size counts choosers. Modes holds
  // OpenMode: true for Open, false for saving.
  std::vector<TDirForm*> Shown;
  std::vector<bool> Modes;
};

// --- New

TEST_F(FileCommandsTest, NewAsksNothingAndEmptiesTheFileName) {
  TMainForm& F = *Form;
  const std::string Path = WriteTeam("kader.gtb", SampleTeam());
  // Opening a file first gives New a file name to empty.
  WhenChooserAnswers(Path);
  ASSERT_TRUE(Choose("Öffnen"));
  ASSERT_EQ(F.BuildFileName, Path);
  F.RightTitleLabel->SetCaption("Kosten");
  // Copy mode, which New must reset to 0.
  SlotMode = 2;

  // Only this command's progress steps are left for ProgressSteps to return.
  Driver.ClearRepaints();
  const std::size_t ModalsBefore = Driver.ModalsSeen().size();
  ASSERT_TRUE(Choose("Neu"));
  EXPECT_EQ(Driver.ModalsSeen().size(), ModalsBefore) << "no question";
  EXPECT_EQ(F.BuildFileName, "");
  EXPECT_EQ(ProgressSteps(Driver), (std::vector<std::string>{"TitleLabel: Neue Datei erstellen...",
                                                             "DescLabel: loadinginfo"}));
  // Every character of a new build has some primary, no secondary, and empty slots except the
  // last, which holds ResurrectionSignet.
  for (const TCharacterBuild& C : F.Team) {
    EXPECT_GE(C.Primary, 1);
    EXPECT_EQ(C.Secondary, 0);
    EXPECT_EQ(C.Skills, (std::array<std::int32_t, 8>{0, 0, 0, 0, 0, 0, 0, ResurrectionSignet}));
  }
  EXPECT_EQ(F.ShownTeam, F.Team);
  EXPECT_EQ(F.TitleLabel->Caption(), progresswelcome);
  EXPECT_EQ(F.DescLabel->Caption(), quickhelp);
  EXPECT_EQ(F.ShownSkill, 0);
  EXPECT_EQ(SlotMode, 0);
  EXPECT_TRUE(F.Focus->Visible());
  // With no file name, "Speichern" asks for one.
  WhenChooserIsClosed();
  ASSERT_TRUE(Choose("Speichern"));
  ASSERT_EQ(Modes.size(), 2u);
  EXPECT_FALSE(Modes[1]);
}

// --- Open

TEST_F(FileCommandsTest, OpenReadsTheChosenFileIntoTheGrid) {
  TMainForm& F = *Form;
  const std::string Path = WriteTeam("kader.gtb", SampleTeam());
  // The chooser window from before, to show that Open creates another.
  TDirForm* FirstChooser = DirForm;
  WhenNameIsTyped("kader.gtb", "filecommands_open_chooser");
  Driver.ClearRepaints();
  ASSERT_TRUE(Choose("Öffnen"));
  ASSERT_EQ(Shown.size(), 1u);
  EXPECT_TRUE(Modes[0]);
  EXPECT_NE(Shown[0], FirstChooser) << "a chooser window of its own";
  EXPECT_EQ(DirForm, Shown[0]);
  EXPECT_EQ(F.Team, SampleTeam());
  EXPECT_EQ(F.ShownTeam, SampleTeam());
  EXPECT_EQ(F.BuildFileName, Path);
  EXPECT_EQ(ProgressSteps(Driver),
            (std::vector<std::string>{"TitleLabel: Datei öffnen...", "DescLabel: loadinginfo"}));
  EXPECT_EQ(F.TitleLabel->Caption(), progresswelcome);
  EXPECT_EQ(F.DescLabel->Caption(), quickhelp);
  EXPECT_TRUE(F.Focus->Visible());
  Driver.Screenshot(F, "filecommands_opened");

  // Each Open shows a window of its own; Save As shows the one created last.
  WhenChooserIsClosed();
  // Two Opens give two windows, Shown[0] and Shown[1]; Save As then reuses Shown[1], the one
  // DirForm points to.
  ASSERT_TRUE(Choose("Öffnen"));
  WhenChooserIsClosed();
  ASSERT_TRUE(Choose("Speichern unter"));
  ASSERT_EQ(Shown.size(), 3u);
  EXPECT_NE(Shown[1], Shown[0]);
  EXPECT_EQ(Shown[2], Shown[1]);
  EXPECT_EQ(DirForm, Shown[1]);
}

TEST_F(FileCommandsTest, OpenClosedWithoutAChoiceChangesNothing) {
  TMainForm& F = *Form;
  const TTeamBuild Before = F.Team;
  F.TitleLabel->SetCaption("Titel");
  F.DescLabel->SetCaption("Text");
  WhenChooserIsClosed();
  // No progress steps are expected, so a cancelled Open never starts loading.
  Driver.ClearRepaints();
  ASSERT_TRUE(Choose("Öffnen"));
  EXPECT_EQ(Shown.size(), 1u);
  EXPECT_EQ(F.Team, Before);
  EXPECT_EQ(F.BuildFileName, "");
  EXPECT_EQ(F.TitleLabel->Caption(), "Titel");
  EXPECT_EQ(F.DescLabel->Caption(), "Text");
  EXPECT_TRUE(ProgressSteps(Driver).empty());
  EXPECT_TRUE(F.FileSave->Enabled() && F.FileSaveAs->Enabled());
}

// Open replaces the team build but leaves the selection, swap mode and the right-hand caption
// alone; only the title and description return to the welcome texts.
TEST_F(FileCommandsTest, OpenInSwapModeKeepsTheModeTheMarkedSlotAndTheRightHandTitle) {
  TMainForm& F = *Form;
  const std::string Path = WriteTeam("kader.gtb", SampleTeam());
  F.SelSlot = 3;
  F.SelChar = 5;
  F.ShownSkill = 17;
  SlotMode = 1;
  F.RightTitleLabel->SetCaption("Tauschen: tippe das Ziel");
  WhenChooserAnswers(Path);
  ASSERT_TRUE(Choose("Öffnen"));
  EXPECT_EQ(F.Team, SampleTeam());
  EXPECT_EQ(SlotMode, 1);
  EXPECT_EQ(F.SelSlot, 3);
  EXPECT_EQ(F.SelChar, 5);
  EXPECT_EQ(F.ShownSkill, 17);
  EXPECT_EQ(F.RightTitleLabel->Caption(), "Tauschen: tippe das Ziel");
  EXPECT_EQ(F.TitleLabel->Caption(), progresswelcome);
  EXPECT_EQ(F.DescLabel->Caption(), quickhelp);
}

TEST_F(FileCommandsTest, AFileThatCannotBeReadIsToldAndTheTeamBuildOnScreenStays) {
  TMainForm& F = *Form;
  const std::string Path = WriteTeam("alt.gtb", SampleTeam());
  WhenChooserAnswers(Path);
  ASSERT_TRUE(Choose("Öffnen"));
  // A file cut off inside its elements, so reading it fails.
  Driver.WriteFile("builds/kaputt.gtb", "<gwteambuild><character>");
  struct TCase {
    const char* Name;
    std::string Path;
    const char* MessagePart;
  };
  for (const TCase& Case :
       std::vector<TCase>{{"not well-formed", Builds + "kaputt.gtb", "kaputt.gtb"},
                          {"gone", Builds + "weg.gtb", "weg.gtb"}}) {
    SCOPED_TRACE(Case.Name);
    const std::size_t Before = Driver.ModalsSeen().size();
    WhenChooserAnswers(Case.Path);
    Driver.WhenModal().PressButton("OK");
    ASSERT_TRUE(Choose("Öffnen"));
    // Two modals per case: the chooser, then the error message closed by OK, whose text must name
    // the file.
    ASSERT_EQ(Driver.ModalsSeen().size(), Before + 2);
    const std::string& Message = Driver.ModalsSeen().back().Text;
    EXPECT_NE(Message.find(Case.MessagePart), std::string::npos) << Message;
    EXPECT_EQ(F.Team, SampleTeam());
    EXPECT_EQ(F.ShownTeam, SampleTeam());
    // The file opened before the failures stays the current one.
    EXPECT_EQ(F.BuildFileName, Path);
    EXPECT_FALSE(Application->Terminated());
  }
}

// --- Save and Save As

TEST_F(FileCommandsTest, SaveAsAppendsTheExtensionUnlessTheNameEndsInItWithItsCase) {
  TMainForm& F = *Form;
  struct TCase {
    const char* Typed;
    const char* Written;
  };
  for (const TCase& Case : std::vector<TCase>{
           {"kader", "kader.gtb"}, {"zwei.gtb", "zwei.gtb"}, {"drei.GTB", "drei.GTB.gtb"}}) {
    SCOPED_TRACE(Case.Typed);
    WhenNameIsTyped(Case.Typed);
    ASSERT_TRUE(Choose("Speichern unter"));
    EXPECT_FALSE(Modes.back());
    EXPECT_EQ(Shown.back(), DirForm);
    EXPECT_EQ(F.BuildFileName, Builds + Case.Written);
    TTeamBuild Read{};
    ASSERT_TRUE(FileExists(Builds + Case.Written));
    LoadTeamBuild(Builds + Case.Written, Read);
    EXPECT_EQ(Read, F.Team);
  }
  // The typed names without the appended extension were never written.
  EXPECT_FALSE(FileExists(Builds + "kader"));
  EXPECT_FALSE(FileExists(Builds + "drei.GTB"));
}

TEST_F(FileCommandsTest, SaveAsClosedWithoutAChoiceKeepsTheFileNameForTheNextSave) {
  TMainForm& F = *Form;
  const std::string Path = WriteTeam("kader.gtb", SampleTeam());
  WhenChooserAnswers(Path);
  ASSERT_TRUE(Choose("Öffnen"));
  WhenChooserIsClosed();
  ASSERT_TRUE(Choose("Speichern unter"));
  EXPECT_EQ(F.BuildFileName, Path);
  F.Team[0].Skills[0] = 0;
  const std::size_t Modals = Driver.ModalsSeen().size();
  ASSERT_TRUE(Choose("Speichern"));
  EXPECT_EQ(Driver.ModalsSeen().size(), Modals) << "Save writes at once, without the chooser";
  TTeamBuild Read{};
  LoadTeamBuild(Path, Read);
  EXPECT_EQ(Read[0].Skills[0], 0);
}

TEST_F(FileCommandsTest, SaveAfterOpenOverwritesAndAfterTheFileWasDeletedShowsTheChooser) {
  TMainForm& F = *Form;
  const std::string Path = WriteTeam("kader.gtb", SampleTeam());
  WhenChooserAnswers(Path);
  ASSERT_TRUE(Choose("Öffnen"));
  F.Team[7].Secondary = 0;
  ASSERT_TRUE(Choose("Speichern"));
  EXPECT_EQ(Shown.size(), 1u) << "no chooser, no question";
  TTeamBuild Read{};
  LoadTeamBuild(Path, Read);
  EXPECT_EQ(Read, F.Team);

  // Once the current file is gone, Save shows the chooser again, and the answer "neu" is written
  // as "neu.gtb".
  ASSERT_TRUE(DeleteFile(Path));
  WhenChooserAnswers(Builds + "neu");
  ASSERT_TRUE(Choose("Speichern"));
  ASSERT_EQ(Shown.size(), 2u);
  EXPECT_FALSE(Modes[1]);
  EXPECT_EQ(F.BuildFileName, Builds + "neu.gtb");
  EXPECT_TRUE(FileExists(Builds + "neu.gtb"));
  EXPECT_FALSE(FileExists(Path));

  // A name that is a folder counts as no file: the chooser again.
  Driver.MakeFolder("builds/ordner.gtb");
  // A folder with the current file's name counts as no file, so the chooser comes once more.
  F.BuildFileName = Builds + "ordner.gtb";
  WhenChooserIsClosed();
  ASSERT_TRUE(Choose("Speichern"));
  EXPECT_EQ(Shown.size(), 3u);
}

TEST_F(FileCommandsTest, AFileThatCannotBeWrittenIsToldAndNothingIsLeftHalfWritten) {
  TMainForm& F = *Form;
  // The folder "fehlt" does not exist, so creating the file fails. The message names the path with
  // the appended extension.
  WhenChooserAnswers(Builds + "fehlt/kader");
  Driver.WhenModal().PressButton("OK");
  ASSERT_TRUE(Choose("Speichern unter"));
  ASSERT_EQ(Driver.ModalsSeen().size(), 2u);
  EXPECT_EQ(Driver.ModalsSeen()[1].Text, "Unable to create file \"" + Builds + "fehlt/kader.gtb\"");
  EXPECT_EQ(F.BuildFileName, "") << "the name that was never written is not taken";
  // The failed save leaves no folder behind.
  EXPECT_FALSE(DirectoryExists(Builds + "fehlt"));
  EXPECT_FALSE(Application->Terminated());
}

TEST_F(FileCommandsTest, AFailedSaveAsLeavesTheCurrentFileForTheNextSave) {
  TMainForm& F = *Form;
  const std::string Path = WriteTeam("kader.gtb", SampleTeam());
  WhenChooserAnswers(Path);
  ASSERT_TRUE(Choose("Öffnen"));
  struct TCase {
    const char* Name;
    std::string Chosen;
  };
  // A folder with content stands where "ordner.gtb" would be written.
  Driver.MakeFolder("builds/ordner.gtb/alt");
  const std::vector<TCase> Cases = {{"a missing folder", Builds + "fehlt/neu"},
                                    {"a folder in the way", Builds + "ordner.gtb"}};
  for (std::size_t i = 0; i < Cases.size(); ++i) {
    const TCase& Case = Cases[i];
    SCOPED_TRACE(Case.Name);
    const std::size_t Before = Driver.ModalsSeen().size();
    WhenChooserAnswers(Case.Chosen);
    Driver.WhenModal().PressButton("OK");
    ASSERT_TRUE(Choose("Speichern unter"));
    ASSERT_EQ(Driver.ModalsSeen().size(), Before + 2);
    EXPECT_NE(Driver.ModalsSeen().back().Text.find("Unable to create file"), std::string::npos)
        << Driver.ModalsSeen().back().Text;
    EXPECT_EQ(F.BuildFileName, Path);
    // "Speichern" writes the opened file at once, without the chooser.
    F.Team[i].Secondary = 0;
    ASSERT_TRUE(Choose("Speichern"));
    EXPECT_EQ(Driver.ModalsSeen().size(), Before + 2);
    TTeamBuild Read{};
    LoadTeamBuild(Path, Read);
    EXPECT_EQ(Read, F.Team);
  }
}

TEST_F(FileCommandsTest, PathsLongerThan255BytesAreSavedAndOpenedWhole) {
  TMainForm& F = *Form;
  std::string Folder = Builds;
  // Three folders of 100 letters each, plus their slashes and "kader.gtb", carry the path past 255
  // bytes.
  for (int Level = 0; Level < 3; ++Level) Folder += std::string(100, char('a' + Level)) + "/";
  // MakeFolder takes a path relative to the program folder, so the program folder's prefix is cut
  // off.
  Driver.MakeFolder(Folder.substr(Driver.ProgramFolder().size()));
  const std::string Path = Folder + "kader.gtb";
  ASSERT_GT(Path.size(), 255u);
  const TTeamBuild Saved = SampleTeam();
  F.Team = Saved;
  WhenChooserAnswers(Folder + "kader");
  ASSERT_TRUE(Choose("Speichern unter"));
  EXPECT_EQ(F.BuildFileName, Path);
  ASSERT_TRUE(FileExists(Path));
  ASSERT_TRUE(Choose("Neu"));
  WhenChooserAnswers(Path);
  ASSERT_TRUE(Choose("Öffnen"));
  EXPECT_EQ(F.Team, Saved);
  EXPECT_EQ(F.BuildFileName, Path);
  // Only the Save As and Open choosers appeared; an error message would have been a third modal.
  EXPECT_EQ(Driver.ModalsSeen().size(), 2u) << "the two choosers, no error";
}

// --- The close request

TEST_F(FileCommandsTest, TheCloseQuestionsYesStoresTheDatabaseNameEvenUnchanged) {
  TMainForm& F = *Form;
  const std::string Before = SettingsText();
  // The staged settings name the "deutsch" database.
  ASSERT_EQ(Before, "[General]\nSkillDB=deutsch\n\n[Device]\nHighRes=0\nHigh=0\n");
  // With the file deleted, its return after "Ja" proves it was written even though its text is
  // unchanged.
  DeleteFile(SettingsPath()); // a write shows: the file comes back
  Driver.WhenModal().Screenshot("filecommands_close_question").PressButton("Ja");
  ASSERT_TRUE(Choose("Beenden"));
  ASSERT_EQ(Driver.ModalsSeen().size(), 1u);
  EXPECT_EQ(Driver.ModalsSeen()[0].Caption, "Tarvil mobile");
  // The message is a single question; SettingsText stays as it was before.
  EXPECT_EQ(Driver.ModalsSeen()[0].Text, "Möchtest du Tarvil mobile wirklich schließen?\n\n\n\n");
  EXPECT_TRUE(Application->Terminated());
  EXPECT_FALSE(F.Visible());
  EXPECT_EQ(SettingsText(), Before);
}

TEST_F(FileCommandsTest, TheCloseQuestionsNoWritesNothingAndTheProgramGoesOn) {
  TMainForm& F = *Form;
  DeleteFile(SettingsPath());
  Driver.WhenModal().PressButton("Nein");
  Driver.CloseWindow(F); // the title bar's close button
  EXPECT_EQ(Driver.ModalsSeen().size(), 1u);
  EXPECT_FALSE(Application->Terminated());
  EXPECT_TRUE(F.Visible());
  // The deleted settings file stays absent, so "Nein" wrote nothing.
  EXPECT_FALSE(FileExists(SettingsPath()));
}

// "Ja" ends the program even when the name cannot be stored: its error is told first.
TEST_F(FileCommandsTest, WhenTheNameCannotBeStoredTheErrorIsToldAndTheProgramEndsAllTheSame) {
  TMainForm& F = *Form;
  DeleteFile(SettingsPath());
  // A folder under the settings file's name makes writing it fail with EFCreateError. The question
  // and the error message are the two modals, and the program still ends.
  Driver.MakeFolder("trvl-mbl.ini"); // the file can no longer be replaced
  Driver.WhenModal().PressButton("Ja");
  Driver.WhenModal().Screenshot("filecommands_store_failed").PressButton("OK");
  ASSERT_TRUE(Choose("Beenden"));
  ASSERT_EQ(Driver.ModalsSeen().size(), 2u);
  EXPECT_EQ(Driver.ModalsSeen()[1].Text, "Unable to create file \"" + SettingsPath() + "\"");
  ASSERT_EQ(Driver.ErrorsSeen().size(), 1u);
  EXPECT_EQ(Driver.ErrorsSeen()[0].Kind, "EFCreateError");
  EXPECT_TRUE(Application->Terminated());
  EXPECT_FALSE(F.Visible());
  EXPECT_TRUE(DirectoryExists(SettingsPath()));
}

// A program folder that became read-only while the program ran, and another database chosen,
// so that the name must really be written: "Ja" tells the failed write and ends.
TEST_F(FileCommandsTest, InAReadOnlyProgramFolderJaTellsTheFailedWriteAndEnds) {
  TMainForm& F = *Form;
  // Switching to the English database makes the stored name differ from the file's, so "Ja" must
  // really write it.
  CopyStaged(Driver, {"skilldata/english.csv"});
  Reload(F, "english.csv");
  ASSERT_EQ(F.SkillDBName, "english");
  const std::string Before = SettingsText();
  const std::string Folder = Driver.ProgramFolder();
  // Mode 0555 removes write permission from the program folder. The unprivileged scope keeps a
  // privileged test process from writing anyway, and mode 0700 afterwards lets the folder be
  // written again.
  ASSERT_EQ(::chmod(Folder.c_str(), 0555), 0);
  Driver.WhenModal().PressButton("Ja");
  Driver.WhenModal().PressButton("OK");
  {
    TUnprivilegedScope Unprivileged;
    ASSERT_TRUE(Unprivileged.Binding());
    EXPECT_TRUE(Choose("Beenden"));
  }
  ::chmod(Folder.c_str(), 0700);
  ASSERT_EQ(Driver.ModalsSeen().size(), 2u);
  EXPECT_EQ(Driver.ModalsSeen()[0].Caption, "Tarvil mobile");
  EXPECT_EQ(Driver.ModalsSeen()[1].Text, "Unable to create file \"" + SettingsPath() + "\"");
  EXPECT_TRUE(Application->Terminated());
  EXPECT_FALSE(F.Visible());
  // The failed write left the file with the text it had before.
  EXPECT_EQ(SettingsText(), Before);
}

TEST_F(FileCommandsTest, WithTheChooserPanelOpenTheCloseRequestAsksNothingAndStays) {
  TMainForm& F = *Form;
  F.SkillListBox->Show();
  // With no list item selected, the close request has nothing to insert. The request, by the
  // window's close button or the menu, asks nothing and ends nothing, and the panel stays open.
  F.SkillListingBox->SetItemIndex(-1); // nothing to insert
  const TTeamBuild Before = F.Team;
  Driver.CloseWindow(F);
  ASSERT_TRUE(Choose("Beenden"));
  EXPECT_TRUE(Driver.ModalsSeen().empty());
  EXPECT_FALSE(Application->Terminated());
  EXPECT_TRUE(F.SkillListBox->Visible());
  EXPECT_EQ(F.Team, Before);
}

TEST_F(FileCommandsTest, WithTheSettingsPanelOpenTheCloseRequestAcceptsItAndStays) {
  TMainForm& F = *Form;
  const std::string Before = SettingsText();
  // With the settings panel open, "Beenden" only closes the panel and loads the database: the
  // progress steps show the load, and no question is asked.
  ASSERT_TRUE(Choose("Einstellungen"));
  Driver.ClearRepaints();
  ASSERT_TRUE(Choose("Beenden"));
  EXPECT_TRUE(Driver.ModalsSeen().empty());
  EXPECT_FALSE(Application->Terminated());
  EXPECT_FALSE(F.SettingsPanel->Visible());
  EXPECT_FALSE(ProgressSteps(Driver).empty()) << "the database was loaded";
  EXPECT_TRUE(F.Focus->Visible());
  EXPECT_EQ(SettingsText(), Before);
}

// --- Help and about

TEST_F(FileCommandsTest, HelpAndAboutEachShowAFreshWindowFreedWhenItCloses) {
  struct TCase {
    const char* Entry;
    const char* Caption;
  };
  for (const TCase& Case : std::vector<TCase>{{"Hilfe", "Hilfe"}, {"Info", "Info"}}) {
    SCOPED_TRACE(Case.Entry);
    const int Windows = Application->ComponentCount();
    // Each window is shown twice. Its caption is changed during the first showing, so finding the
    // defined caption again on the second proves a fresh window. The unchanged component count and
    // the null globals show it was freed on closing.
    for (int Showing = 0; Showing < 2; ++Showing) {
      Driver.WhenModal()
          .Do([&] {
            TCustomForm* Shown = Driver.ModalsSeen().back().Form;
            ASSERT_NE(Shown, nullptr);
            EXPECT_EQ(Shown->Caption(), Case.Caption)
                << "a fresh window, as its definition builds it";
            Shown->SetCaption("verändert");
          })
          .Screenshot(std::string("filecommands_") + Case.Entry)
          .Close();
      ASSERT_TRUE(Choose(Case.Entry));
      EXPECT_EQ(Application->ComponentCount(), Windows) << "freed when it closed";
    }
  }
  EXPECT_EQ(HelpForm, nullptr);
  EXPECT_EQ(AboutForm, nullptr);
}

} // namespace
