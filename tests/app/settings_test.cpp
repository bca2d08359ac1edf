// The settings panel: the database list read anew at each opening, the stored name chosen
// without regard to letter case, the names a settings file may give, and the accept step.
#include "loaded_fixture.h"

#include <string>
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

} // namespace
