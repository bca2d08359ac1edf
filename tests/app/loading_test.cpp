// Loading behind the splash: the start timer's two roads, the progress of a first and of a
// later load, the screen formats, and what a failed load leaves on screen.
#include "loaded_fixture.h"

#include <string>
#include <vector>

#include "dialogs/unit4.h"

namespace {

using namespace tarvilmobileconstants;
using TSteps = std::vector<std::string>;

// The ordered steps a first load leaves on screen, as ProgressSteps records them: a bare
// "MainForm" entry, label captions as "Name: text", and the progress line as "LoadingProgress: n".
// The n tracks the line's Width, as the failed first load shows by reading Width 57 after stopping
// at the entry "LoadingProgress: 57". A test that stops early compares against a prefix of this
// list, so its order must stay the load's order.
const TSteps FirstLoadSteps = {
    "MainForm",
    "TitleLabel: Bilder laden...",
    "DescLabel: loadinginfo",
    "LoadingProgress: 55",
    "TitleLabel: Daten verknüpfen...",
    "LoadingProgress: 57",
    "TitleLabel: Fertigkeitsdaten laden...",
    "DescLabel: loadinginfo",
    "LoadingProgress: 80",
    "TitleLabel: Bildzugriff vorbereiten...",
    "LoadingProgress: 116",
    "TitleLabel: Neue Datei erstellen...", // the new team build's own texts
    "DescLabel: loadinginfo",
    "MainForm", // the end of the splash
};

// A load after a successful one runs only the skill-data step. The progress line goes straight to
// 116 without the 55, 57 and 80 entries of the first load.
const TSteps LaterLoadSteps = {
    "MainForm",
    "TitleLabel: Fertigkeitsdaten laden...",
    "DescLabel: loadinginfo",
    "LoadingProgress: 116",
    "MainForm",
};

// What stands on screen once a load has ended with a team build.
void ExpectTeamBuildShown(TMainForm& F) {
  // A load that ends with a team build turns the window from the splash colour back to clBtnFace.
  EXPECT_TRUE(F.BuildOpen);
  EXPECT_EQ(F.Color(), clBtnFace);
  EXPECT_FALSE(F.LoadingBackground->Visible());
  EXPECT_FALSE(F.LoadingProgress->Visible());
  // The progress line is hidden and also shrunk to width 0, so the next load starts it from
  // nothing.
  EXPECT_EQ(F.LoadingProgress->Width(), 0);
  EXPECT_TRUE(F.SkillView->Visible());
  EXPECT_TRUE(F.Focus->Visible());
  // Eight characters, each with a primary and a secondary profession picture.
  for (int i = 0; i < 8; ++i) {
    EXPECT_TRUE(F.CharPrimary[i]->Visible()) << i;
    EXPECT_TRUE(F.CharSecondary[i]->Visible()) << i;
  }
  // During the splash the labels carry other colours, as the failed-load test's clBlack shows; a
  // finished load sets all three back to clWindowText.
  for (TLabel* Label : {F.TitleLabel, F.RightTitleLabel, F.DescLabel})
    EXPECT_EQ(Label->Font().Color, clWindowText) << Label->Name();
  // The team on screen must be the team the form holds, not a stale copy.
  EXPECT_EQ(F.ShownTeam, F.Team);
}

// The file items follow Loaded, true after a load and false before. Settings stays reachable
// either way, so a failed load can still be recovered from the panel.
void ExpectMenu(TMainForm& F, bool Loaded) {
  for (TMenuItem* Item : {F.FileNew, F.FileOpen, F.FileSave, F.FileSaveAs, F.FileCreateScreenshot})
    EXPECT_EQ(Item->Enabled(), Loaded) << Item->Caption();
  EXPECT_TRUE(F.FileSettings->Enabled());
}

// --- The start timer

TEST_F(LoadedTest, WithTheDatabasePresentTheFirstLoadRunsEveryStepBehindTheSplash) {
  // With the default settings the database "deutsch" is chosen and found, so the start timer takes
  // the loading road, not the settings panel.
  WriteStagedProgram(Driver);
  TMainForm& F = Create();
  ExpectMenu(F, false);
  // Repaints from creation are dropped so that ProgressSteps holds only what Show and the load
  // paint.
  Driver.ClearRepaints();
  Driver.Show(F);
  ASSERT_TRUE(Driver.WaitUntil([&] { return F.DataLoaded; }));
  // The timer fires once: after the load it stays off.
  EXPECT_FALSE(F.Timer1->Enabled());
  EXPECT_EQ(ProgressSteps(Driver), FirstLoadSteps);

  ExpectTeamBuildShown(F);
  ExpectMenu(F, true);
  EXPECT_EQ(F.TitleLabel->Caption(), progresswelcome);
  EXPECT_EQ(F.DescLabel->Caption(), quickhelp);
  EXPECT_EQ(F.BuildFileName, "");
  // 44 is DescLabel's defined height in the 240x320 format; the 240x400 test expects 124 after its
  // load.
  EXPECT_EQ(F.DescLabel->Height(), 44);
  // The new team build: a primary for everyone, the last slot holds skill 2.
  for (const TCharacterBuild& C : F.Team) {
    // Every new character gets a primary between 1 and 10. Index 0 of the 11 profession images is
    // not used as a primary.
    EXPECT_GE(C.Primary, 1);
    EXPECT_LE(C.Primary, 10);
    // Skills[7] is the eighth and last slot. SkillIdFromName below shows ResurrectionSignet is
    // skill 2.
    EXPECT_EQ(C.Skills[7], ResurrectionSignet);
  }
  // What the first load made and keeps.
  ASSERT_NE(IconLib, nullptr);
  // The icon library is one strip of 24-pixel-high icons. More than 1000 icons side by side make
  // it wider than 24000 pixels.
  EXPECT_EQ(IconLib->Height(), 24);
  EXPECT_GT(IconLib->Width(), 24 * 1000);
  EXPECT_EQ(SkillData[1].Id, 1);
  EXPECT_NE(SkillData[1].IconIndex, SkillData[2].IconIndex);
  // The lookup name is lower case with a trailing ";". It resolves to 2 only if the name tables
  // were read during the load.
  EXPECT_EQ(SkillIdFromName("resurrectionsignet;"), 2) << "the skill-name tables are read";
  // The first list: the common skills without attribute.
  TStringList Common;
  // The reference list is built with the same call the chooser uses: profession 0, attribute -1,
  // any filter. The listing box must hold exactly as many entries and select the first.
  FillSkillList(0, -1, AnyFilter, Common);
  ASSERT_GT(Common.Count(), 0);
  EXPECT_EQ(F.SkillListingBox->Items().Count(), Common.Count());
  EXPECT_EQ(F.SkillListingBox->ItemIndex(), 0);
  ASSERT_NE(DirForm, nullptr);
  EXPECT_FALSE(DirForm->Visible());
  // In the 240x320 format the small image list is the active one; the 480x640 test swaps it for
  // ProfsLarge.
  EXPECT_EQ(ProfIcons, F.ProfsSmall);
  for (int i = 0; i <= 10; ++i)
    EXPECT_TRUE(SameBitmap(F.SkillsFor[i]->Picture().Bitmap(), ListImage(*F.ProfsSmall, i))) << i;
  EXPECT_TRUE(Driver.ModalsSeen().empty());
  Driver.Screenshot(F, "load_first_team_build");
}

TEST_F(LoadedTest, WithTheDatabaseMissingTheSettingsPanelOpensAndTheCloseRequestLoadsInFull) {
  // An empty settings text writes no settings file, so no database is chosen and the timer opens
  // the settings panel instead of loading.
  WriteStagedProgram(Driver, ""); // the first start: no settings file
  TMainForm& F = Start();
  ASSERT_TRUE(Driver.WaitUntil([&] { return F.SettingsPanel->Visible(); }));
  EXPECT_FALSE(F.Timer1->Enabled());
  EXPECT_FALSE(F.LoadingBackground->Visible()) << "no splash before the panel";
  EXPECT_FALSE(F.Focus->Visible());
  // The staged program holds one database, listed and preselected, and 240x320 is the checked
  // format.
  ASSERT_EQ(F.DBListBox->Items().Count(), 1);
  EXPECT_EQ(F.DBListBox->ItemIndex(), 0);
  EXPECT_TRUE(F.LowResQVGA->Checked());
  Driver.Screenshot(F, "load_settings_at_first_start");

  Driver.ClearRepaints();
  // The first close request does not end the program. It accepts the panel and runs the full first
  // load.
  Driver.CloseWindow(F);
  EXPECT_FALSE(Application->Terminated());
  EXPECT_TRUE(F.DataLoaded);
  EXPECT_EQ(F.SkillDBName, "deutsch");
  EXPECT_FALSE(F.SettingsPanel->Visible());
  EXPECT_EQ(ProgressSteps(Driver), FirstLoadSteps);
  ExpectTeamBuildShown(F);
  // The name reaches the file only through the close question.
  EXPECT_EQ(SettingsText(), "[Device]\nHighRes=0\nHigh=0\n");
  // The second close request asks a question; answering "Ja" ends the program and appends the
  // [General] section with the chosen name.
  Driver.WhenModal().PressButton("Ja");
  Driver.CloseWindow(F);
  EXPECT_TRUE(Application->Terminated());
  EXPECT_EQ(SettingsText(), "[Device]\nHighRes=0\nHigh=0\n\n[General]\nSkillDB=deutsch\n");
}

TEST_F(LoadedTest, WithoutADatabaseToOfferTheMessageEndsTheProgramAndNothingIsWritten) {
  struct TCase {
    const char* Name;
    std::vector<std::string> Files; // below the program folder
  };
  // Three ways to have no usable database. Only the icon library is copied, so no staged database
  // exists.
  for (const TCase& Case : std::vector<TCase>{{"no skilldata folder", {}},
                                              {"no csv in it", {"skilldata/deutsch.txt"}},
                                              {"only a folder named csv", {}}}) {
    SCOPED_TRACE(Case.Name);
    // Each case gets its own driver and application. Its destructor clears MainForm so the next
    // case can create the window again.
    TStartCase Own;
    CopyStaged(Own.Driver, {"iconcache/iconlib.dib", "iconcache/iconlib.txt"});
    for (const std::string& File : Case.Files) Own.Driver.WriteFile(File, SkillLine(1, "x"));
    // The third case lists no files. Instead it makes a folder whose name matches the mask
    // "*.csv", which must not count as a database.
    if (std::string(Case.Name) == "only a folder named csv")
      Own.Driver.MakeFolder("skilldata/a.csv");
    // The settings name "deutsch", which does not exist. The last check proves the file is left
    // byte for byte as written.
    Own.Driver.WriteFile("trvl-mbl.ini",
                         "[General]\nSkillDB=deutsch\n[Device]\nHighRes=0\nHigh=0\n");
    TMainForm& F = CreateMainForm();
    // The answer is queued before Show, because the message box is modal and would otherwise block
    // the wait below.
    Own.Driver.WhenModal().Screenshot("load_no_databases").PressButton("OK");
    Own.Driver.Show(F);
    ASSERT_TRUE(Own.Driver.WaitUntil([] { return Application->Terminated(); }));
    // Exactly one box, the error with errornodatabases; the settings panel never opens and no data
    // is marked loaded.
    ASSERT_EQ(Own.Driver.ModalsSeen().size(), 1u);
    EXPECT_EQ(Own.Driver.ModalsSeen()[0].Caption, error);
    EXPECT_EQ(Own.Driver.ModalsSeen()[0].Text, errornodatabases);
    EXPECT_FALSE(F.SettingsPanel->Visible());
    EXPECT_FALSE(F.DataLoaded);
    EXPECT_EQ(ReadFileBytes(Own.Driver.ProgramFolder() + "trvl-mbl.ini"),
              "[General]\nSkillDB=deutsch\n[Device]\nHighRes=0\nHigh=0\n");
  }
}

// --- A later load

TEST_F(LoadedTest, ALaterLoadReadsTheDatabaseOnlyAndDrawsTheProfessionsAgain) {
  TMainForm& F = StartLoaded();
  // Snapshots taken before the reload, so each can be compared with what the later load leaves.
  const TBitmap* FirstIcons = IconLib.get();
  const int ListCount = F.SkillListingBox->Items().Count();
  const std::string FirstItem = F.SkillListingBox->Items().Get(0);
  const std::vector<TColor> Cells = GridCentres(F);
  const TTeamBuild Before = F.Team;
  TDirForm* Chooser = DirForm;
  // Marks that a redraw must replace: every picture the load draws again is painted over.
  for (int i = 0; i < 8; ++i) {
    // Each profession picture is shrunk to 1 x 1. Only a picture the load draws again can match
    // ListImage afterwards.
    F.CharPrimary[i]->Picture().Bitmap().SetSize(1, 1);
    F.CharSecondary[i]->Picture().Bitmap().SetSize(1, 1);
  }
  for (TImage* Icon : F.SkillsFor) Icon->Picture().Bitmap().SetSize(1, 1);
  // A database of two skills: the description of the marked skill changes with it.
  Driver.WriteFile("skilldata/zwei.csv", SkillLine(1, "Eins") + SkillLine(2, "Zwei"));

  // Switching to a two-skill database runs only the later-load steps. The team, the icon library,
  // the chooser window, the listing and the grid colours stay as the first load left them.
  Reload(F, "zwei.csv");
  EXPECT_EQ(ProgressSteps(Driver), LaterLoadSteps);
  EXPECT_EQ(F.SkillDBName, "zwei");
  ExpectTeamBuildShown(F);
  EXPECT_EQ(F.Team, Before);
  EXPECT_EQ(IconLib.get(), FirstIcons);
  EXPECT_EQ(DirForm, Chooser) << "no second chooser window";
  EXPECT_EQ(F.SkillListingBox->Items().Count(), ListCount) << "the chooser's list stays";
  EXPECT_EQ(F.SkillListingBox->Items().Get(0), FirstItem);
  EXPECT_EQ(GridCentres(F), Cells) << "the grid's cells stay";
  EXPECT_EQ(SkillData[1].Name, "Eins");
  // The new database has only skills 1 and 2, so entry 5 no longer holds the first database's
  // skill 5.
  EXPECT_NE(SkillData[5].Id, 5) << "only the new database's skills are in use";
  for (int c = 0; c < 8; ++c) {
    EXPECT_TRUE(SameBitmap(F.CharPrimary[c]->Picture().Bitmap(),
                           ListImage(*F.ProfsSmall, F.Team[c].Primary)))
        << c;
    EXPECT_TRUE(SameBitmap(F.CharSecondary[c]->Picture().Bitmap(),
                           ListImage(*F.ProfsSmall, F.Team[c].Secondary)))
        << c;
  }
  for (int i = 0; i <= 10; ++i)
    EXPECT_TRUE(SameBitmap(F.SkillsFor[i]->Picture().Bitmap(), ListImage(*F.ProfsSmall, i))) << i;
  EXPECT_TRUE(Driver.ModalsSeen().empty());
  EXPECT_FALSE(Application->Terminated());
}

TEST_F(LoadedTest, AcceptingTheLoadedDatabaseLoadsItAgain) {
  TMainForm& F = StartLoaded();
  // The loaded name is spoiled in memory. Reloading the same database must read the file again and
  // restore "Siegel der Heilung".
  SkillData[1].Name = "verändert";
  Reload(F);
  EXPECT_EQ(ProgressSteps(Driver), LaterLoadSteps);
  EXPECT_EQ(SkillData[1].Name, "Siegel der Heilung");
}

TEST_F(LoadedTest, The480x640FormatDrawsTheLargePicturesAfterTheNextLoad) {
  TMainForm& F = StartLoaded();
  ASSERT_TRUE(Driver.ChooseMenuItem(F, "Datei", "Einstellungen"));
  // SettingsPanel sits at (2, 2), HighResVGA at (158, 174) inside it; adding 8 to each lands the
  // tap inside the radio button.
  Driver.Tap(F, 2 + 158 + 8, 2 + 174 + 8); // the radio button "480x640"
  ASSERT_TRUE(F.HighResVGA->Checked());
  EXPECT_TRUE(F.HighResMode);
  // Choosing the format writes the settings file at once, with HighRes=1, before the panel closes.
  EXPECT_EQ(SettingsText(), "[General]\nSkillDB=deutsch\n\n[Device]\nHighRes=1\nHigh=0\n");
  // Nothing changes on screen before the panel is accepted.
  EXPECT_EQ(F.CharPrimary[0]->Picture().Bitmap().Width(), 16);
  EXPECT_EQ(ProfIcons, F.ProfsSmall);
  // Closing the panel runs the reload. Only then does the active list become ProfsLarge and every
  // picture become 32 pixels wide.
  Driver.CloseWindow(F);
  EXPECT_EQ(ProfIcons, F.ProfsLarge);
  for (int c = 0; c < 8; ++c) {
    const TBitmap& Primary = F.CharPrimary[c]->Picture().Bitmap();
    EXPECT_EQ(Primary.Width(), 32);
    EXPECT_TRUE(SameBitmap(Primary, ListImage(*F.ProfsLarge, F.Team[c].Primary))) << c;
    EXPECT_EQ(F.CharSecondary[c]->Picture().Bitmap().Width(), 32);
  }
  for (int i = 0; i <= 10; ++i)
    EXPECT_TRUE(SameBitmap(F.SkillsFor[i]->Picture().Bitmap(), ListImage(*F.ProfsLarge, i))) << i;
  Driver.Screenshot(F, "load_480x640_after_reload");
}

// --- The 240x400 format

TEST_F(LoadedTest, The240x400FormatPlacesTheSplashLowerAndTheTextsBackAfterIt) {
  // High=1 selects the 240x400 format. The splash already stands at 149 after creation, 80 below
  // its defined 69.
  WriteStagedProgram(Driver, "[General]\nSkillDB=deutsch\n[Device]\nHighRes=0\nHigh=1\n");
  TMainForm& F = Create();
  EXPECT_EQ(F.LoadingBackground->Top(), 149);
  Driver.Show(F);
  ASSERT_TRUE(Driver.WaitUntil([&] { return F.DataLoaded; }));
  // After a successful load the titles and DescLabel return to their defined tops 211 and 222.
  // DescLabel grows to 124 and the client area becomes MainClientHeightTall.
  EXPECT_EQ(F.TitleLabel->Top(), 211);
  EXPECT_EQ(F.RightTitleLabel->Top(), 211);
  EXPECT_EQ(F.DescLabel->Top(), 222);
  EXPECT_EQ(F.DescLabel->Height(), 124);
  EXPECT_EQ(F.ClientHeight(), MainClientHeightTall);
  Driver.Screenshot(F, "load_240x400_team_build");

  // A database that fails keeps the splash, and with it the lower places.
  Driver.WriteFile("skilldata/kaputt.csv", "1;nur zwei Spalten\r\n");
  Driver.WhenModal().PressButton("OK");
  Reload(F, "kaputt.csv");
  EXPECT_TRUE(F.LoadingBackground->Visible());
  EXPECT_EQ(F.LoadingBackground->Top(), 149);
  EXPECT_EQ(F.LoadingProgress->Top(), 197);
  EXPECT_EQ(F.TitleLabel->Top(), 291);
  EXPECT_EQ(F.RightTitleLabel->Top(), 291);
  EXPECT_EQ(F.DescLabel->Top(), 302);
  Driver.Screenshot(F, "load_240x400_failed_splash");
}

// Paths are used whole: a database whose path is longer than 255 bytes is read by its name.
TEST_F(LoadedTest, ADatabaseWhosePathIsLongerThan255BytesIsReadWhole) {
  // 240 name characters plus "skilldata/" and ".csv" make 254 bytes before the program folder is
  // added. The assert confirms the full path exceeds 255, so a cut path would miss the file.
  const std::string Name(240, 'd');
  WriteStagedProgram(Driver, "[General]\nSkillDB=" + Name + "\n");
  Driver.WriteFile("skilldata/" + Name + ".csv", SkillLine(1, "Lang") + SkillLine(2, "Zwei"));
  ASSERT_GT(DatabaseFileName(Name).size(), 255u);
  TMainForm& F = Start();
  ASSERT_TRUE(Driver.WaitUntil([&] { return F.DataLoaded; }));
  EXPECT_EQ(SkillData[1].Name, "Lang");
  EXPECT_TRUE(Driver.ModalsSeen().empty());
}

// --- Failed loads

TEST_F(LoadedTest, AMalformedDatabaseOnALaterLoadLeavesTheSplashAndAGoodLoadBringsTheTeamBack) {
  TMainForm& F = StartLoaded();
  const TTeamBuild Before = F.Team;
  // A caption set by hand before the failing load. The check below shows the failed load leaves it
  // untouched.
  F.RightTitleLabel->SetCaption("Kosten");
  // The first line is good; the second holds "kein" in a field the reader rejects, and the error
  // text must quote it.
  Driver.WriteFile("skilldata/kaputt.csv", SkillLine(1, "Eins") + "2;Zwei;;x;0;kein;21\r\n");
  Driver.WhenModal().Screenshot("load_malformed_database_error").PressButton("OK");
  Reload(F, "kaputt.csv");
  ASSERT_EQ(Driver.ModalsSeen().size(), 1u);
  EXPECT_NE(Driver.ModalsSeen()[0].Text.find("kein"), std::string::npos)
      << Driver.ModalsSeen()[0].Text;
  EXPECT_FALSE(Application->Terminated());
  // The splash stays with the failing step's texts; the line never grew.
  EXPECT_EQ(F.Color(), clWhite);
  EXPECT_TRUE(F.LoadingBackground->Visible());
  EXPECT_TRUE(F.LoadingProgress->Visible());
  EXPECT_EQ(F.LoadingProgress->Width(), 0);
  EXPECT_EQ(F.TitleLabel->Caption(), progressloadingskilldata);
  EXPECT_EQ(F.DescLabel->Caption(), loadinginfo);
  EXPECT_EQ(F.RightTitleLabel->Caption(), "Kosten");
  // On the splash the right title is black; ExpectTeamBuildShown expects clWindowText once a load
  // finishes.
  EXPECT_EQ(F.RightTitleLabel->Font().Color, clBlack);
  EXPECT_FALSE(F.SkillView->Visible());
  EXPECT_FALSE(F.Focus->Visible());
  for (int i = 0; i < 8; ++i) EXPECT_FALSE(F.CharPrimary[i]->Visible()) << i;
  // DataLoaded stays true from the earlier good load, so the next Reload takes the later-load
  // road, as the following LaterLoadSteps check shows.
  EXPECT_TRUE(F.DataLoaded);
  Driver.Screenshot(F, "load_malformed_database_splash");

  Reload(F, "deutsch.csv");
  EXPECT_EQ(ProgressSteps(Driver), LaterLoadSteps);
  ExpectTeamBuildShown(F);
  EXPECT_EQ(F.Team, Before);
  EXPECT_EQ(F.SkillDBName, "deutsch");
}

TEST_F(LoadedTest, AfterAFailedFirstLoadTheNextLoadRunsTheFirstLoadStepsAgain) {
  WriteStagedProgram(Driver);
  // deutsch.csv is replaced by a two-column line; english.csv is a good database for the second
  // attempt.
  Driver.WriteFile("skilldata/deutsch.csv", "1;nur zwei Spalten\r\n");
  CopyStaged(Driver, {"skilldata/english.csv"});
  TMainForm& F = Create();
  Driver.WhenModal().PressButton("OK");
  Driver.ClearRepaints();
  Driver.Show(F);
  // The wait ends when the error box has been seen. ProcessEvents then lets the load's aftermath
  // paint before the steps are read.
  ASSERT_TRUE(Driver.WaitUntil([&] { return !Driver.ModalsSeen().empty(); }));
  Driver.ProcessEvents();
  // Entries 0 to 7 end with the skill-data step's DescLabel; the progress line stopped at 57 and
  // never reached 80.
  const TSteps Failed(FirstLoadSteps.begin(), FirstLoadSteps.begin() + 8);
  EXPECT_EQ(ProgressSteps(Driver), Failed) << "the load ends at the database";
  EXPECT_FALSE(F.DataLoaded);
  EXPECT_FALSE(F.BuildOpen);
  EXPECT_EQ(F.LoadingProgress->Width(), 57);
  EXPECT_TRUE(F.LoadingBackground->Visible());
  ExpectMenu(F, false);
  const TBitmap* FirstIcons = IconLib.get();

  // Because the first load never finished, the next one runs all first-load steps again and builds
  // a new icon bitmap instead of keeping the old one.
  Reload(F, "english.csv");
  EXPECT_EQ(ProgressSteps(Driver), FirstLoadSteps);
  EXPECT_NE(IconLib.get(), FirstIcons) << "a new icon bitmap";
  EXPECT_TRUE(F.DataLoaded);
  ExpectTeamBuildShown(F);
  ExpectMenu(F, true);
  EXPECT_EQ(SkillData[1].Name, "Healing Signet");
}

// A megabyte of digits in a number column: the error box names the start of the value in a
// short message, fits the screen, and its OK button closes it; the splash stays.
TEST_F(LoadedTest, AHugeNumberInTheDatabaseGivesAShortMessageInABoxThatCloses) {
  WriteStagedProgram(Driver);
  // A "2" followed by 1 << 20 fives, 1048577 digits in all, in the second line's first column.
  const std::string Digits = "2" + std::string(1 << 20, '5');
  Driver.WriteFile("skilldata/deutsch.csv", SkillLine(1, "Eins") + Digits + ";Zwei;;x\r\n");
  TMainForm& F = Create();
  Driver.WhenModal().Screenshot("load_huge_number_error").PressButton("OK");
  Driver.ClearRepaints();
  Driver.Show(F);
  ASSERT_TRUE(Driver.WaitUntil([&] { return !Driver.ModalsSeen().empty(); }));
  Driver.ProcessEvents();
  ASSERT_EQ(Driver.ModalsSeen().size(), 1u);
  const TModalSeen& Seen = Driver.ModalsSeen()[0];
  // The message quotes only the first 60 characters of the value, a "2" and 59 fives, followed by
  // a three-byte UTF-8 mark.
  EXPECT_EQ(Seen.Text, "\"2" + std::string(59, '5') + "\xE2\x80\xA6\" is an invalid integer");
  // The box must fit a 240 x 320 screen.
  EXPECT_LE(Seen.Bounds.Width(), 240);
  EXPECT_LE(Seen.Bounds.Height(), 320);
  ASSERT_EQ(Driver.ErrorsSeen().size(), 1u);
  // The conversion raises EConvertError once, yet the program keeps running and the window stays
  // on the splash.
  EXPECT_EQ(Driver.ErrorsSeen()[0].Kind, "EConvertError");
  EXPECT_FALSE(Application->Terminated());
  EXPECT_TRUE(F.Visible());
  EXPECT_FALSE(F.DataLoaded);
  EXPECT_TRUE(F.LoadingBackground->Visible());
  EXPECT_EQ(F.TitleLabel->Caption(), progressloadingskilldata);
  EXPECT_FALSE(F.SkillView->Visible());
  // Skill 1 from the good first line is already stored before the second line fails.
  EXPECT_EQ(SkillData[1].Id, 1) << "the line before is read";
  Driver.Screenshot(F, "load_huge_number_splash");
}

TEST_F(LoadedTest, AnIconLibraryThatCannotBeReadEndsTheLoadAtItsFirstStep) {
  WriteStagedProgram(Driver);
  // The file exists but is no readable bitmap. The load stops at its first step, with the
  // icon-loading title and the progress line still at 0.
  Driver.WriteFile("iconcache/iconlib.dib", "BM kein Bild");
  Driver.WhenModal().PressButton("OK");
  TMainForm& F = Start();
  ASSERT_TRUE(Driver.WaitUntil([&] { return !Driver.ModalsSeen().empty(); }));
  Driver.ProcessEvents();
  EXPECT_NE(Driver.ModalsSeen()[0].Text.find("iconlib.dib"), std::string::npos)
      << Driver.ModalsSeen()[0].Text;
  EXPECT_EQ(F.TitleLabel->Caption(), progressloadingicons);
  EXPECT_EQ(F.LoadingProgress->Width(), 0);
  EXPECT_FALSE(F.DataLoaded);
  EXPECT_TRUE(F.LoadingBackground->Visible());
  // Settings stays enabled after the failure, so another database or format can still be chosen.
  EXPECT_TRUE(F.FileSettings->Enabled());
}

} // namespace
