// The settings panel: the database list read anew at each opening, the stored name chosen
// without regard to letter case, the names a settings file may give, and the accept step.
#include "loaded_fixture.h"

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace tarvilmobileconstants;

TEST(DatabaseNames, OnlyNamesOfFilesInsideTheSkillDataFolderAreAllowed) {
  struct TCase {
    std::string Name;
    bool Allowed;
  };
  for (const TCase& Case : std::vector<TCase>{{"deutsch", true},
                                              {"Mein Deutsch 2", true},
                                              {"a.b", true},
                                              {"...", true},
                                              {"", false},
                                              {"..", false},
                                              {"../deutsch", false},
                                              {"../../etc/passwd", false},
                                              {"/etc/passwd", false},
                                              {"unter/deutsch", false}})
    EXPECT_EQ(DatabaseNameAllowed(Case.Name), Case.Allowed) << '"' << Case.Name << '"';
}

TEST(DatabaseNames, TheEntryOfTheStoredNameIgnoresLetterCaseElseTheFirst) {
  TStringList Entries;
  for (const char* Entry : {"alt.csv", "Deutsch.CSV", "english.csv"}) Entries.Add(Entry);
  EXPECT_EQ(DatabaseEntryFor(Entries, "deutsch"), 1);
  EXPECT_EQ(DatabaseEntryFor(Entries, "DEUTSCH"), 1);
  EXPECT_EQ(DatabaseEntryFor(Entries, "english"), 2);
  EXPECT_EQ(DatabaseEntryFor(Entries, "englis"), 0);
  EXPECT_EQ(DatabaseEntryFor(Entries, ""), 0);
  EXPECT_EQ(DatabaseEntryFor(Entries, "english.csv"), 0);
  // Where the name's file is listed in two letter cases, the entry of the file the name loads.
  Entries.Add("english.CSV");
  EXPECT_EQ(DatabaseEntryFor(Entries, "english"), 2);
  Entries.Insert(2, "English.csv");
  EXPECT_EQ(DatabaseEntryFor(Entries, "english"), 3);
}

// The panel's mask ignores letter case: a name stands for the file the panel lists, with ".csv"
// itself first where the extension comes in several letter cases.
TEST(DatabaseNames, ANameResolvesToTheFileOfItsListedExtension) {
  TStartCase Start;
  const std::string Folder = Start.Driver.ProgramFolder() + "skilldata/";
  for (const char* File : {"English.CSV", "beide.Csv", "beide.csv", "zwei.CSV", "zwei.cSv",
                           "k\xE4"
                           "se.CSV",
                           "Ordner.CSV/x"})
    Start.Driver.WriteFile(std::string("skilldata/") + File, "0;x\n");
  // Only regular files are listed, so only they win by their exact name.
  ASSERT_EQ(::mkfifo((Folder + "rohr.csv").c_str(), 0600), 0);
  Start.Driver.WriteFile("skilldata/rohr.CSV", "0;x\n");
  ASSERT_EQ(::mkfifo((Folder + "nur-rohr.csv").c_str(), 0600), 0);
  ASSERT_EQ(::symlink("English.CSV", (Folder + "verweis.csv").c_str()), 0);
  ASSERT_EQ(::symlink("rohr.csv", (Folder + "auf-rohr.csv").c_str()), 0);
  Start.Driver.WriteFile("skilldata/auf-rohr.Csv", "0;x\n");
  const std::vector<std::pair<std::string, std::string>> Cases = {
      {"English", "English.CSV"},
      {"english", "english.csv"}, // the name itself keeps its letter case
      {"beide", "beide.csv"},
      {"zwei", "zwei.CSV"}, // the first in byte order, whatever order the folder keeps
      {"k\xE4"
       "se",
       "k\xE4"
       "se.CSV"},
      {"Ordner", "Ordner.csv"}, // a folder is no database
      {"rohr", "rohr.CSV"},     // nor is a FIFO
      {"auf-rohr", "auf-rohr.Csv"},
      {"verweis", "verweis.csv"}, // a link to a regular file is one
      {"nur-rohr", "nur-rohr.csv"},
      {"fehlt", "fehlt.csv"},
  };
  for (const auto& [Name, File] : Cases) EXPECT_EQ(DatabaseFileName(Name), Folder + File) << Name;
}

// A name from the settings file that would lead out of "skilldata" opens the panel, even
// when a file of that name exists.
TEST(MainFormStart, ASkillDBThatLeavesTheSkillDataFolderCountsAsMissing) {
  for (const char* Name : {"../outside", "sub/deutsch", ".."}) {
    SCOPED_TRACE(Name);
    TStartCase Start;
    WriteStagedProgram(Start.Driver, std::string("[General]\nSkillDB=") + Name + "\n");
    Start.Driver.WriteFile("outside.csv", SkillLine(1, "x"));
    Start.Driver.WriteFile("skilldata/sub/deutsch.csv", SkillLine(1, "x"));
    Start.Driver.WriteFile("skilldata/...csv", SkillLine(1, "x"));
    TMainForm& F = CreateMainForm();
    EXPECT_TRUE(F.NeedSettings);
    EXPECT_FALSE(F.LoadingBackground->Visible());
    Start.Driver.Show(F);
    ASSERT_TRUE(Start.Driver.WaitUntil([&] { return F.SettingsPanel->Visible(); }));
    EXPECT_FALSE(F.DataLoaded);
  }
}

class SettingsPanelTest : public LoadedTest {};

TEST_F(SettingsPanelTest, TheStoredNameIsSelectedWithoutRegardToLetterCase) {
  WriteStagedProgram(Driver, "[General]\nSkillDB=DEUTSCH\n");
  Driver.WriteFile("skilldata/alt.csv", SkillLine(1, "x"));
  TMainForm& F = Start();
  ASSERT_TRUE(Driver.WaitUntil([&] { return F.SettingsPanel->Visible(); }))
      << "the file deutsch.csv is not DEUTSCH.csv";
  EXPECT_EQ(F.DBListBox->Items().Count(), 2);
  EXPECT_EQ(F.DBListBox->Items().Get(F.DBListBox->ItemIndex()), "deutsch.csv");
  Driver.Screenshot(F, "settings_panel_two_databases");
  Driver.CloseWindow(F);
  EXPECT_EQ(F.SkillDBName, "deutsch");
  EXPECT_TRUE(F.DataLoaded);
}

// A database whose extension other tools wrote in capitals: listed, loaded, stored by "Ja",
// and loaded at the next start without the panel.
TEST_F(SettingsPanelTest, ADatabaseWithACapitalExtensionIsLoadedStoredAndLoadedAgain) {
  WriteStagedProgram(Driver, ""); // the first start
  Driver.WriteFile("skilldata/English.CSV", SkillLine(1, "Healing Breeze"));
  TMainForm& F = Start();
  ASSERT_TRUE(Driver.WaitUntil([&] { return F.SettingsPanel->Visible(); }));
  const int Entry = F.DBListBox->Items().IndexOf("English.CSV");
  ASSERT_EQ(Entry, 1) << "after deutsch.csv";
  Driver.TapItem(*F.DBListBox, Entry);
  Driver.CloseWindow(F);
  EXPECT_TRUE(F.DataLoaded);
  EXPECT_FALSE(F.LoadingBackground->Visible()) << "the splash is gone";
  EXPECT_EQ(F.SkillDBName, "English");
  EXPECT_EQ(SkillData[1].Name, "Healing Breeze");
  EXPECT_TRUE(Driver.ErrorsSeen().empty());
  Driver.WhenModal().PressButton("Ja");
  Driver.CloseWindow(F);
  ASSERT_TRUE(Application->Terminated());
  const std::string Stored = SettingsText();
  EXPECT_NE(Stored.find("SkillDB=English\n"), std::string::npos) << Stored;

  TStartCase Next;
  CopyStaged(Next.Driver, {"iconcache/iconlib.dib", "iconcache/iconlib.txt"});
  Next.Driver.WriteFile("skilldata/English.CSV", SkillLine(1, "Healing Breeze"));
  Next.Driver.WriteFile("trvl-mbl.ini", Stored);
  TMainForm& Again = CreateMainForm();
  EXPECT_FALSE(Again.NeedSettings);
  Next.Driver.Show(Again);
  ASSERT_TRUE(Next.Driver.WaitUntil([&] { return Again.DataLoaded; }));
  EXPECT_FALSE(Again.SettingsPanel->Visible());
  EXPECT_EQ(SkillData[1].Name, "Healing Breeze");
  EXPECT_TRUE(Next.Driver.ErrorsSeen().empty());
}

// A FIFO named exactly as the database beside it is neither listed nor loaded: the panel
// offers the regular file, accepting it loads that file, and so does the next start. A name
// whose only file is a FIFO counts as missing and opens the panel.
TEST_F(SettingsPanelTest, AFifoOfTheDatabasesExactNameIsPassedOver) {
  WriteStagedProgram(Driver, ""); // the first start
  Driver.WriteFile("skilldata/English.CSV", SkillLine(1, "Healing Breeze"));
  const std::string Folder = Driver.ProgramFolder() + "skilldata/";
  ASSERT_EQ(::mkfifo((Folder + "English.csv").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo((Folder + "rohr.csv").c_str(), 0600), 0);
  TMainForm& F = Start();
  ASSERT_TRUE(Driver.WaitUntil([&] { return F.SettingsPanel->Visible(); }));
  std::vector<std::string> Listed;
  for (int i = 0; i < F.DBListBox->Items().Count(); ++i) Listed.push_back(F.DBListBox->Items()[i]);
  EXPECT_EQ(Listed, (std::vector<std::string>{"deutsch.csv", "English.CSV"}));
  Driver.TapItem(*F.DBListBox, 1);
  Driver.CloseWindow(F);
  EXPECT_TRUE(F.DataLoaded);
  EXPECT_FALSE(F.LoadingBackground->Visible()) << "the splash is gone";
  EXPECT_EQ(SkillData[1].Name, "Healing Breeze");
  EXPECT_TRUE(Driver.ErrorsSeen().empty());

  for (const auto& [Name, Panel] : {std::pair{"English", false}, std::pair{"rohr", true}}) {
    SCOPED_TRACE(Name);
    TStartCase Next;
    CopyStaged(Next.Driver, {"iconcache/iconlib.dib", "iconcache/iconlib.txt"});
    const std::string NextFolder = Next.Driver.ProgramFolder() + "skilldata/";
    Next.Driver.WriteFile("skilldata/English.CSV", SkillLine(1, "Healing Breeze"));
    ASSERT_EQ(::mkfifo((NextFolder + "English.csv").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((NextFolder + "rohr.csv").c_str(), 0600), 0);
    Next.Driver.WriteFile("trvl-mbl.ini", std::string("[General]\nSkillDB=") + Name + "\n");
    TMainForm& Again = CreateMainForm();
    EXPECT_EQ(Again.NeedSettings, Panel);
    Next.Driver.Show(Again);
    if (Panel) {
      ASSERT_TRUE(Next.Driver.WaitUntil([&] { return Again.SettingsPanel->Visible(); }));
      EXPECT_EQ(Again.DBListBox->ItemIndex(), 0) << "no entry of that name: the first";
    } else {
      ASSERT_TRUE(Next.Driver.WaitUntil([&] { return Again.DataLoaded; }));
      EXPECT_EQ(SkillData[1].Name, "Healing Breeze");
    }
    EXPECT_TRUE(Next.Driver.ErrorsSeen().empty());
  }
}

TEST_F(SettingsPanelTest, TheFolderIsReadAnewAtEachOpening) {
  TMainForm& F = StartLoaded();
  ASSERT_TRUE(Driver.ChooseMenuItem(F, "Datei", "Einstellungen"));
  EXPECT_EQ(F.DBListBox->Items().Count(), 1);
  EXPECT_FALSE(F.Focus->Visible());
  EXPECT_TRUE(F.SettingsPanel->Visible());
  Driver.CloseWindow(F);
  Driver.WriteFile("skilldata/Alt.csv", SkillLine(1, "x"));
  Driver.WriteFile("skilldata/notiz.txt", "x");
  Driver.MakeFolder("skilldata/ordner.csv");
  ASSERT_TRUE(Driver.ChooseMenuItem(F, "Datei", "Einstellungen"));
  ASSERT_EQ(F.DBListBox->Items().Count(), 2);
  EXPECT_EQ(F.DBListBox->Items().Get(0), "Alt.csv");
  EXPECT_EQ(F.DBListBox->Items().Get(F.DBListBox->ItemIndex()), "deutsch.csv");
}

TEST_F(SettingsPanelTest, OpeningThePanelChangesNoSettingAndLeavesTheChooserPanelOpen) {
  TMainForm& F = StartLoaded();
  const std::string Before = SettingsText();
  F.SkillListBox->Show();
  ASSERT_TRUE(Driver.ChooseMenuItem(F, "Datei", "Einstellungen"));
  EXPECT_TRUE(F.SkillListBox->Visible());
  EXPECT_TRUE(F.SettingsPanel->Visible());
  EXPECT_EQ(SettingsText(), Before);
  EXPECT_EQ(F.SkillDBName, "deutsch");
}

TEST_F(SettingsPanelTest, WithNothingSelectedTheCloseRequestLeavesThePanelOpen) {
  TMainForm& F = StartLoaded();
  ASSERT_TRUE(Driver.ChooseMenuItem(F, "Datei", "Einstellungen"));
  F.DBListBox->SetItemIndex(-1);
  Driver.ClearRepaints();
  Driver.CloseWindow(F);
  EXPECT_TRUE(F.SettingsPanel->Visible());
  EXPECT_TRUE(Driver.RepaintsSeen().empty()) << "no load";
  EXPECT_FALSE(Application->Terminated());
  EXPECT_TRUE(Driver.ModalsSeen().empty());
}

TEST_F(SettingsPanelTest, ANameWithAFurtherDotKeepsEverythingUpToTheLastDot) {
  TMainForm& F = StartLoaded();
  Driver.WriteFile("skilldata/deutsch.alt.csv", SkillLine(1, "Alt"));
  Reload(F, "deutsch.alt.csv");
  EXPECT_EQ(F.SkillDBName, "deutsch.alt");
  EXPECT_EQ(SkillData[1].Name, "Alt");
  // The next opening finds the entry again by that name.
  ASSERT_TRUE(Driver.ChooseMenuItem(F, "Datei", "Einstellungen"));
  EXPECT_EQ(F.DBListBox->Items().Get(F.DBListBox->ItemIndex()), "deutsch.alt.csv");
}

TEST_F(SettingsPanelTest, APickedFormatTakesEffectOnlyWhenThePanelIsAccepted) {
  TMainForm& F = StartLoaded();
  ASSERT_TRUE(Driver.ChooseMenuItem(F, "Datei", "Einstellungen"));
  Driver.Tap(F, 2 + 79 + 8, 2 + 174 + 8); // "240x400"
  ASSERT_TRUE(F.LowRes400->Checked());
  EXPECT_TRUE(F.TallScreen);
  EXPECT_EQ(SettingsText(), "[General]\nSkillDB=deutsch\n\n[Device]\nHighRes=0\nHigh=1\n");
  EXPECT_EQ(F.DescLabel->Height(), 44);
  EXPECT_EQ(F.ClientHeight(), MainClientHeight);
  Driver.Screenshot(F, "settings_panel_240x400_picked");
  Driver.CloseWindow(F);
  EXPECT_EQ(F.DescLabel->Height(), 124);
  EXPECT_EQ(F.ClientHeight(), MainClientHeightTall);
  EXPECT_EQ(F.DescLabel->Top(), 222);
}

// A pick whose write fails returns to the format in force: the buttons, the flags and the
// file as they were, and one error box for the one failed write.
TEST(ScreenFormatPick, WhenTheWriteFailsTheButtonOfTheFormatInForceIsCheckedAgain) {
  struct TCase {
    const char* Name;
    const char* Settings;
    const char* InForce; // the button checked before and after, "" for none
    const char* Picked;
    bool HighResMode, TallScreen;
  };
  const std::vector<TCase> Cases = {
      {"240x320, then 240x400", "[Device]\nHighRes=0\nHigh=0\n", "LowResQVGA", "LowRes400", false,
       false},
      {"480x640, then 240x320", "[Device]\nHighRes=1\nHigh=0\n", "HighResVGA", "LowResQVGA", true,
       false},
      {"240x400, then 480x640", "[Device]\nHighRes=0\nHigh=1\n", "LowRes400", "HighResVGA", false,
       true},
      {"both keys 1: no button", "[Device]\nHighRes=1\nHigh=1\n", "", "LowRes400", true, true},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TStartCase Start;
    TTestDriver& Driver = Start.Driver;
    WriteGoodFolder(Driver, std::string("[General]\nSkillDB=deutsch\n") + Case.Settings);
    TMainForm& F = CreateMainForm();
    F.Timer1->SetEnabled(false);
    Driver.Show(F);
    ASSERT_TRUE(Driver.ChooseMenuItem(F, "Datei", "Einstellungen"));
    auto* Picked = dynamic_cast<TRadioButton*>(F.FindComponent(Case.Picked));
    ASSERT_NE(Picked, nullptr);
    const std::string Settings = Driver.ProgramFolder() + "trvl-mbl.ini";
    ASSERT_TRUE(DeleteFile(Settings));
    Driver.MakeFolder("trvl-mbl.ini/alt"); // the file can no longer be replaced

    Driver.WhenModal()
        .Do([&] {
          // Back already while the error is read.
          EXPECT_FALSE(Picked->Checked());
        })
        .PressButton("OK");
    Driver.Tap(F, 2 + Picked->Left() + 8, 2 + Picked->Top() + 8);
    ASSERT_EQ(Driver.ModalsSeen().size(), 1u) << "one error box";
    EXPECT_EQ(Driver.ModalsSeen()[0].Text, "Unable to create file \"" + Settings + "\"");
    ASSERT_EQ(Driver.ErrorsSeen().size(), 1u);
    for (TRadioButton* Radio : {F.LowResQVGA, F.LowRes400, F.HighResVGA})
      EXPECT_EQ(Radio->Checked(), Radio->Name() == Case.InForce) << Radio->Name();
    EXPECT_EQ(F.HighResMode, Case.HighResMode);
    EXPECT_EQ(F.TallScreen, Case.TallScreen);
    Driver.Screenshot(F, std::string("settings_format_write_failed_") +
                             (*Case.InForce ? Case.InForce : "none") + "_" + Case.Picked);

    // Once the file can be written again, both buttons store their formats as before.
    std::filesystem::remove_all(Settings);
    Driver.Tap(F, 2 + Picked->Left() + 8, 2 + Picked->Top() + 8);
    EXPECT_TRUE(Picked->Checked());
    EXPECT_TRUE(FileExists(Settings)) << "the pick after the failure is stored";
    if (auto* InForce = dynamic_cast<TRadioButton*>(F.FindComponent(Case.InForce))) {
      DeleteFile(Settings);
      Driver.Tap(F, 2 + InForce->Left() + 8, 2 + InForce->Top() + 8);
      EXPECT_TRUE(InForce->Checked());
      EXPECT_TRUE(FileExists(Settings)) << "the button checked again stores its format";
      EXPECT_EQ(F.HighResMode, Case.HighResMode);
      EXPECT_EQ(F.TallScreen, Case.TallScreen);
    }
    EXPECT_EQ(Driver.ModalsSeen().size(), 1u);
  }
}

} // namespace
