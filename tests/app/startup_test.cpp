// The main window's creation: settings file and screen format, the "builds" folder, the icon
// library, the chosen database with splash or empty window, the start values, the fatal
// messages and how the program ends after them; the program's own steps.
#include "mainform_fixture.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/program.h"
#include "platform/rtl/program.h"
#include "platform/rtl/random.h"

namespace {

using namespace tarvilmobileconstants;

// --- Settings file and screen format

struct TFormatCase {
  // Each case is one start: the settings file written beforehand (none for a first start), the
  // name of the radio button expected to be checked, the two expected format flags, and the exact
  // bytes the settings file must hold once the form exists.
  const char* Name;
  std::optional<std::string> Settings; // none: no settings file
  const char* Checked;                 // the radio button checked at start, "" for none
  bool HighResMode, TallScreen;
  std::string After; // the settings file after the start
};

// Worked cases: HighRes=7 is not taken as on, so the start shows 240x320 and writes HighRes=0
// back. "HighRes = 1" with spaces still reads as 1, and with both keys at 1 no button is checked
// and the file keeps its bytes. A file holding only [General] gets [Device] appended after a blank
// line.
const std::vector<TFormatCase> FormatCases = {
    {"no settings file", std::nullopt, "LowResQVGA", false, false, "[Device]\nHighRes=0\nHigh=0\n"},
    {"480x640", "[Device]\nHighRes=1\nHigh=0\n", "HighResVGA", true, false,
     "[Device]\nHighRes=1\nHigh=0\n"},
    {"240x320", "[Device]\nHighRes=0\nHigh=0\n", "LowResQVGA", false, false,
     "[Device]\nHighRes=0\nHigh=0\n"},
    {"240x400", "[Device]\nHighRes=0\nHigh=1\n", "LowRes400", false, true,
     "[Device]\nHighRes=0\nHigh=1\n"},
    {"both keys 1: nothing written", "[Device]\nHighRes = 1\nHigh=1\n", "", true, true,
     "[Device]\nHighRes = 1\nHigh=1\n"},
    {"HighRes 7 is off", "[Device]\nHighRes=7\nHigh=0\n", "LowResQVGA", false, false,
     "[Device]\nHighRes=0\nHigh=0\n"},
    {"HighRes x reads as 0", "[Device]\nHighRes=x\nHigh=1\n", "LowRes400", false, true,
     "[Device]\nHighRes=0\nHigh=1\n"},
    {"only a database chosen", "[General]\nSkillDB=deutsch\n", "LowResQVGA", false, false,
     "[General]\nSkillDB=deutsch\n\n[Device]\nHighRes=0\nHigh=0\n"},
};

TEST(MainFormStart, TheStartChecksTheStoredFormatAndWritesItBack) {
  for (const TFormatCase& Case : FormatCases) {
    SCOPED_TRACE(Case.Name);
    TStartCase Start;
    WriteIconLibrary(Start.Driver);
    if (Case.Settings) Start.Driver.WriteFile("trvl-mbl.ini", *Case.Settings);
    TMainForm& F = CreateMainForm();
    // Each of the three buttons is matched to Case.Checked by its control name, so an empty
    // Checked requires all three to be unchecked.
    for (TRadioButton* Radio : {F.LowResQVGA, F.LowRes400, F.HighResVGA})
      EXPECT_EQ(Radio->Checked(), Radio->Name() == Case.Checked) << Radio->Name();
    EXPECT_EQ(F.HighResMode, Case.HighResMode);
    EXPECT_EQ(F.TallScreen, Case.TallScreen);
    EXPECT_EQ(ReadFileBytes(Start.Driver.ProgramFolder() + "trvl-mbl.ini"), Case.After);
    EXPECT_FALSE(F.SettingsPanel->Visible());
  }
}

TEST_F(MainFormTest, APickedFormatIsStoredAtOnceByTheButtonThatBecomesChecked) {
  // These settings have no blank line between the sections, and the expectations below keep it
  // that way: a pick rewrites only the two [Device] values in place.
  WriteGoodFolder("[General]\nSkillDB=deutsch\n[Device]\nHighRes=0\nHigh=0\n");
  TMainForm& F = Create();
  F.LowRes400->SetChecked(true); // LowResQVGA's OnChange runs too, for its unchecking
  EXPECT_FALSE(F.LowResQVGA->Checked());
  // 240x400 is stored as HighRes=0 High=1; this result shows that LowResQVGA's handler, run for
  // its unchecking, did not store its own format over the new one.
  EXPECT_EQ(SettingsText(), "[General]\nSkillDB=deutsch\n[Device]\nHighRes=0\nHigh=1\n");
  EXPECT_TRUE(F.TallScreen);
  EXPECT_FALSE(F.HighResMode);
  F.HighResVGA->SetChecked(true);
  EXPECT_EQ(SettingsText(), "[General]\nSkillDB=deutsch\n[Device]\nHighRes=1\nHigh=0\n");
  EXPECT_FALSE(F.TallScreen);
  EXPECT_TRUE(F.HighResMode);
  F.LowResQVGA->SetChecked(true);
  EXPECT_EQ(SettingsText(), "[General]\nSkillDB=deutsch\n[Device]\nHighRes=0\nHigh=0\n");
  EXPECT_FALSE(F.TallScreen || F.HighResMode);
  // The database name stays in memory; a pick changes nothing else on screen.
  EXPECT_EQ(F.SkillDBName, "deutsch");
  EXPECT_TRUE(F.LoadingBackground->Visible());
  EXPECT_EQ(F.ClientHeight(), MainClientHeight);
}

// --- The chosen database: splash or empty window

struct TDatabaseCase {
  // Files are created below skilldata/, each holding the line "0;x"; Folders are made there as
  // empty folders; NeedSettings is the expected outcome.
  const char* Name;
  std::string Settings;
  std::vector<std::string> Files; // below skilldata/
  std::vector<std::string> Folders;
  bool NeedSettings;
};

// Worked cases: SkillDB=english finds only deutsch.csv, so the empty window opens. A folder named
// deutsch.csv does not count as the database. An empty SkillDB counts as unset even though
// skilldata/.csv exists. deutsch.CSV is accepted for SkillDB=deutsch.
const std::vector<TDatabaseCase> DatabaseCases = {
    {"present", "[General]\nSkillDB=deutsch\n", {"deutsch.csv"}, {}, false},
    {"missing", "[General]\nSkillDB=english\n", {"deutsch.csv"}, {}, true},
    {"no skilldata folder", "[General]\nSkillDB=deutsch\n", {}, {}, true},
    {"a folder of that name", "[General]\nSkillDB=deutsch\n", {}, {"deutsch.csv"}, true},
    {"SkillDB missing", "[Device]\nHighRes=0\n", {"deutsch.csv"}, {}, true},
    {"SkillDB empty counts as missing", "[General]\nSkillDB=\n", {".csv"}, {}, true},
    {"an extension in capitals", "[General]\nSkillDB=deutsch\n", {"deutsch.CSV"}, {}, false},
};

TEST(MainFormStart, TheChosenDatabaseDecidesBetweenSplashAndEmptyWindow) {
  for (const TDatabaseCase& Case : DatabaseCases) {
    SCOPED_TRACE(Case.Name);
    TStartCase Start;
    WriteIconLibrary(Start.Driver);
    Start.Driver.WriteFile("trvl-mbl.ini", Case.Settings);
    for (const std::string& File : Case.Files) Start.Driver.WriteFile("skilldata/" + File, "0;x\n");
    for (const std::string& Folder : Case.Folders) Start.Driver.MakeFolder("skilldata/" + Folder);
    TMainForm& F = CreateMainForm();
    // The two outcomes exclude each other: the splash shows only when no settings are needed, the
    // skill view only when they are, and the form colour follows the same choice.
    EXPECT_EQ(F.NeedSettings, Case.NeedSettings);
    EXPECT_EQ(F.LoadingBackground->Visible(), !Case.NeedSettings);
    EXPECT_EQ(F.SkillView->Visible(), Case.NeedSettings);
    EXPECT_EQ(F.Color(), Case.NeedSettings ? clBtnFace : clWhite);
    EXPECT_FALSE(F.SettingsPanel->Visible());
  }
}

TEST_F(MainFormTest, WithTheDatabasePresentTheWindowOpensOnTheSplash) {
  WriteGoodFolder();
  TMainForm& F = CreateAtStart();
  EXPECT_FALSE(F.NeedSettings);
  EXPECT_EQ(F.SkillDBName, "deutsch");
  EXPECT_EQ(F.Color(), clWhite);
  EXPECT_FALSE(F.SkillView->Visible());
  EXPECT_FALSE(F.Focus->Visible());
  EXPECT_TRUE(F.LoadingBackground->Visible());
  // Splash layout of the 240x320 format: the background at Top 69, the progress bar 48 below it at
  // 117 with width 0, and the labels at 211 and 222.
  EXPECT_EQ(F.LoadingBackground->Top(), 69);
  EXPECT_TRUE(F.LoadingProgress->Visible());
  EXPECT_EQ(F.LoadingProgress->Width(), 0);
  EXPECT_EQ(F.LoadingProgress->Top(), 117);
  EXPECT_EQ(F.TitleLabel->Caption(), "");
  EXPECT_EQ(F.DescLabel->Caption(), "");
  EXPECT_EQ(F.TitleLabel->Top(), 211);
  EXPECT_EQ(F.RightTitleLabel->Top(), 211);
  EXPECT_EQ(F.DescLabel->Top(), 222);
  for (TLabel* Label : {F.TitleLabel, F.RightTitleLabel, F.DescLabel})
    EXPECT_EQ(Label->Font().Color, clBlack) << Label->Name();
  // No team build is shown yet, so the empty profession pictures stay.
  for (int c = 1; c <= 8; ++c) {
    EXPECT_TRUE(Control<TImage>("Char" + std::to_string(c) + "Primary").Visible()) << c;
    EXPECT_TRUE(Control<TImage>("Char" + std::to_string(c) + "Secondary").Visible()) << c;
  }
  EXPECT_EQ(F.ClientHeight(), MainClientHeight);

  Driver.Show(F);
  // After showing, (120, 40) and (10, 260) are white, while the point 20 below the splash's top at
  // 69 must differ from white, so the logo is painted.
  EXPECT_EQ(Driver.PixelAt(F, 120, 40), clWhite); // where the grid was
  EXPECT_EQ(Driver.PixelAt(F, 10, 260), clWhite);
  EXPECT_NE(Driver.PixelAt(F, 24 + 108, 69 + 20), clWhite); // the logo on the splash
  Driver.Screenshot(F, "start_splash");
}

TEST_F(MainFormTest, The240x400FormatSetsTheSplashLowerInATallerWindow) {
  // In 240x400 every splash element sits 80 pixels lower than in 240x320: 69 to 149, 117 to 197,
  // 211 to 291 and 222 to 302, while the width stays MainClientWidth.
  WriteGoodFolder("[General]\nSkillDB=deutsch\n[Device]\nHighRes=0\nHigh=1\n");
  TMainForm& F = CreateAtStart();
  EXPECT_TRUE(F.LowRes400->Checked());
  EXPECT_EQ(F.ClientWidth(), MainClientWidth);
  EXPECT_EQ(F.ClientHeight(), MainClientHeightTall);
  EXPECT_EQ(F.LoadingBackground->Top(), 149);
  EXPECT_EQ(F.LoadingProgress->Top(), 197);
  EXPECT_EQ(F.LoadingProgress->Left(), 62);
  EXPECT_EQ(F.TitleLabel->Top(), 291);
  EXPECT_EQ(F.RightTitleLabel->Top(), 291);
  EXPECT_EQ(F.DescLabel->Top(), 302);
  EXPECT_EQ(F.DescLabel->Height(), 44);
  Driver.Show(F);
  // Two pixels above the bottom of the taller client area is still white, so the white background
  // reaches the end of the taller window.
  EXPECT_EQ(Driver.PixelAt(F, 10, MainClientHeightTall - 2), clWhite);
  EXPECT_NE(Driver.PixelAt(F, 24 + 108, 149 + 20), clWhite);
  Driver.Screenshot(F, "start_splash_240x400");
}

TEST_F(MainFormTest, The480x640FormatKeepsTheSplashOfTheSmallScreen) {
  // HighResMode alone keeps the 240x320 layout: the same client height and the splash at Top 69.
  WriteGoodFolder("[General]\nSkillDB=deutsch\n[Device]\nHighRes=1\nHigh=0\n");
  TMainForm& F = CreateAtStart();
  EXPECT_TRUE(F.HighResMode);
  EXPECT_EQ(F.ClientHeight(), MainClientHeight);
  EXPECT_EQ(F.LoadingBackground->Top(), 69);
  Driver.Show(F);
  Driver.Screenshot(F, "start_splash_480x640");
}

TEST_F(MainFormTest, WithTheDatabaseMissingTheWindowOpensEmpty) {
  WriteGoodFolder(""); // the first start: no settings file
  TMainForm& F = CreateAtStart();
  // With no settings file the form needs settings, keeps an empty database name and shows the
  // button-face colour; the title caption is three spaces, not the empty caption of the splash.
  EXPECT_TRUE(F.NeedSettings);
  EXPECT_EQ(F.SkillDBName, "");
  EXPECT_EQ(F.Color(), clBtnFace);
  EXPECT_EQ(F.TitleLabel->Caption(), "   ");
  EXPECT_FALSE(F.LoadingBackground->Visible());
  EXPECT_FALSE(F.LoadingProgress->Visible());
  EXPECT_FALSE(F.Focus->Visible());
  EXPECT_FALSE(F.SettingsPanel->Visible());
  EXPECT_TRUE(F.SkillView->Picture().Empty());
  EXPECT_FALSE(F.FileNew->Enabled() || F.FileOpen->Enabled() || F.FileSave->Enabled() ||
               F.FileSaveAs->Enabled() || F.FileCreateScreenshot->Enabled());
  Driver.Show(F);
  // clBtnFace is a system colour, so it is converted to RGB before comparing it with read pixels;
  // four points spread over the window must all show it.
  const TColor Face = ColorToRGB(clBtnFace);
  for (auto [X, Y] : {std::pair{5, 5}, {120, 100}, {120, 215}, {230, 260}})
    EXPECT_EQ(Driver.PixelAt(F, X, Y), Face) << X << ", " << Y;
  Driver.Screenshot(F, "start_empty");
}

// --- Start values and the start timer

TEST_F(MainFormTest, FieldsAndGlobalsHoldTheirStartValues) {
  WriteGoodFolder();
  // A known seed before creation lets the check below show that creating the form reseeds the
  // generator.
  SetRandSeed(0xDEADBEEF);
  TMainForm& F = Create();
  for (int c = 0; c < 8; ++c) {
    SCOPED_TRACE(c + 1);
    // An unshown team slot is marked by 255 for both professions and -1 for each of its eight
    // skills, while each stored team entry equals a default TCharacterBuild.
    EXPECT_EQ(F.ShownTeam[c].Primary, 255);
    EXPECT_EQ(F.ShownTeam[c].Secondary, 255);
    for (int s = 0; s < 8; ++s) EXPECT_EQ(F.ShownTeam[c].Skills[s], -1);
    EXPECT_EQ(F.Team[c], TCharacterBuild{});
  }
  EXPECT_EQ(F.SelSlot, 0);
  EXPECT_EQ(F.SelChar, 0);
  EXPECT_EQ(F.ShownSkill, 0);
  EXPECT_EQ(F.BuildFileName, "");
  EXPECT_EQ(F.ChosenFile, "");
  EXPECT_FALSE(F.DataLoaded);
  EXPECT_FALSE(F.BuildOpen);
  ASSERT_NE(F.Settings, nullptr);
  EXPECT_EQ(F.Settings->FileName(), SettingsPath());
  EXPECT_NE(RandSeed(), 0xDEADBEEFu); // seeded from the tick count

  // BuildsDir is the program folder plus "builds" with no trailing separator; IconLib and
  // ProfIcons stay null, and the filters stay zero or empty.
  EXPECT_EQ(BuildsDir, Driver.ProgramFolder() + "builds");
  EXPECT_EQ(IconLib, nullptr);
  EXPECT_EQ(SlotMode, 0);
  EXPECT_EQ(ProfIcons, nullptr);
  EXPECT_EQ(FilterProf, 0);
  EXPECT_EQ(FilterAttrs, TAttributeList{});

  // ReleaseBuildsDir clears BuildsDir, and RegisterMainForm clears it too, even after it was set
  // to another value.
  ReleaseBuildsDir();
  EXPECT_EQ(BuildsDir, "");
  BuildsDir = "elsewhere";
  RegisterMainForm();
  EXPECT_EQ(BuildsDir, "");
}

TEST_F(MainFormTest, TheStartTimerRunsOnceTheWindowIsShownAndSwitchesItselfOff) {
  WriteGoodFolder(""); // no database chosen: the timer opens the settings panel
  // Creating the form enables the timer but does not run it; the settings panel opens only after
  // the window is shown.
  TMainForm& F = Create();
  EXPECT_TRUE(F.Timer1->Enabled());
  EXPECT_FALSE(F.SettingsPanel->Visible());
  Driver.Show(F);
  // The timer must switch itself off within 2000 ms of showing; its one run, with no database
  // chosen, leaves the settings panel open.
  EXPECT_TRUE(Driver.WaitUntil([&] { return !F.Timer1->Enabled(); }, 2000));
  EXPECT_TRUE(F.SettingsPanel->Visible());
}

// --- The "builds" folder and the icon library

TEST_F(MainFormTest, AnExistingBuildsFolderIsLeftAsItIs) {
  WriteGoodFolder();
  Driver.WriteFile("builds/team.gtb", "<gwteambuild/>");
  Create();
  EXPECT_EQ(ReadFileBytes(Driver.ProgramFolder() + "builds/team.gtb"), "<gwteambuild/>");
  EXPECT_TRUE(Driver.ModalsSeen().empty());
  EXPECT_FALSE(Application->Terminated());
}

TEST_F(MainFormTest, AMissingBuildsFolderIsCreated) {
  WriteGoodFolder();
  Create();
  EXPECT_TRUE(DirectoryExists(Driver.ProgramFolder() + "builds"));
  EXPECT_FALSE(Application->Terminated());
}

// Break damages an otherwise good folder; Message is the one text expected in the error box.
struct TFaultCase {
  const char* Name;
  std::function<void(TTestDriver&)> Break;
  const char* Message;
};

// Worked cases: a plain file named builds blocks the folder. A missing iconlib.dib or iconlib.txt,
// or an iconlib.txt that is a folder, each stop on the icon library. With a blocked builds folder
// and a missing iconlib.dib only errornodir is shown, so the folder check comes first.
const std::vector<TFaultCase> FaultCases = {
    {"a file named builds", [](TTestDriver& D) { D.WriteFile("builds", "x"); }, errornodir},
    {"iconlib.dib missing",
     [](TTestDriver& D) { DeleteFile(D.ProgramFolder() + "iconcache/iconlib.dib"); },
     errornoiconlib},
    {"iconlib.txt missing",
     [](TTestDriver& D) { DeleteFile(D.ProgramFolder() + "iconcache/iconlib.txt"); },
     errornoiconlib},
    {"iconlib.txt a folder",
     [](TTestDriver& D) {
       DeleteFile(D.ProgramFolder() + "iconcache/iconlib.txt");
       D.MakeFolder("iconcache/iconlib.txt");
     },
     errornoiconlib},
    {"both faults: only the first is told",
     [](TTestDriver& D) {
       D.WriteFile("builds", "x");
       DeleteFile(D.ProgramFolder() + "iconcache/iconlib.dib");
     },
     errornodir},
};

TEST(MainFormStart, AFaultAtStartShowsItsMessageAndEndsTheProgram) {
  for (const TFaultCase& Case : FaultCases) {
    SCOPED_TRACE(Case.Name);
    TStartCase Start;
    TTestDriver& Own = Start.Driver;
    WriteGoodFolder(Own);
    Case.Break(Own);
    SetRandSeed(0xDEADBEEF);
    // The OK press is arranged before creation because the error box appears while the form is
    // being created.
    Own.WhenModal().PressButton("OK");
    TMainForm& F = CreateMainForm();

    ASSERT_EQ(Own.ModalsSeen().size(), 1u);
    EXPECT_EQ(Own.ModalsSeen()[0].Caption, error);
    EXPECT_EQ(Own.ModalsSeen()[0].Text, Case.Message);
    EXPECT_TRUE(Application->Terminated());
    // None of the later steps ran: no seed, no database check, no splash.
    EXPECT_EQ(RandSeed(), 0xDEADBEEFu);
    EXPECT_FALSE(F.NeedSettings);
    EXPECT_FALSE(F.LoadingBackground->Visible());
    EXPECT_EQ(F.Color(), clBtnFace);
    // The start timer never fires.
    EXPECT_FALSE(F.Timer1->Enabled());
    // The handler is replaced by a flag and given 100 ms to fire; a disabled timer must leave the
    // flag false.
    bool Fired = false;
    F.Timer1->OnTimer = [&](TObject*) { Fired = true; };
    Own.WaitUntil([&] { return Fired; }, 100);
    EXPECT_FALSE(Fired);
  }
}

TEST_F(MainFormTest, TheFatalMessageBox) {
  WriteGoodFolder();
  DeleteFile(Driver.ProgramFolder() + "iconcache/iconlib.txt");
  Driver.WhenModal().Screenshot("start_fatal_errornoiconlib").PressButton("OK");
  Create();
  EXPECT_TRUE(Application->Terminated());
}

// --- The program's own steps

TEST_F(MainFormTest, AFatalMessageEndsTheProgramWithoutShowingTheWindow) {
  WriteGoodFolder();
  // A file named builds forces the fatal path while the whole program starts. StartProgram returns
  // 1, and the form exists and is the application's main form but is not visible.
  Driver.WriteFile("builds", "x");
  Driver.WhenModal().PressButton("OK");
  EXPECT_EQ(StartProgram(), 1);
  ASSERT_NE(MainForm, nullptr);
  EXPECT_FALSE(MainForm->Visible());
  EXPECT_EQ(Application->MainForm(), MainForm);
  ASSERT_EQ(Driver.ModalsSeen().size(), 1u);
  EXPECT_EQ(Driver.ModalsSeen()[0].Text, errornodir);
}

TEST_F(MainFormTest, ASettingsFileThatCannotBeReadIsToldAndEndsTheProgram) {
  WriteGoodFolder("");
  // A folder in the settings file's place makes reading fail. MainForm stays null, so this failure
  // comes before the form is made, and the message names the full settings path.
  Driver.MakeFolder("trvl-mbl.ini");
  Driver.WhenModal().PressButton("OK");
  EXPECT_EQ(StartProgram(), 1);
  EXPECT_EQ(MainForm, nullptr);
  ASSERT_EQ(Driver.ModalsSeen().size(), 1u);
  EXPECT_EQ(Driver.ModalsSeen()[0].Text, "Unable to open file \"" + SettingsPath() + "\"");
}

TEST_F(MainFormTest, ASettingsFileThatCannotBeWrittenIsToldAndEndsTheProgram) {
  // A program folder that does not exist: reading finds no file, the first write fails.
  const std::string Missing = Driver.ProgramFolder() + "gone/";
  // Pointing the program file into the missing folder moves the settings path there; the message
  // names that path, and no settings file is left there.
  SetProgramFileName(Missing + "tarvil");
  Driver.WhenModal().PressButton("OK");
  EXPECT_EQ(StartProgram(), 1);
  EXPECT_EQ(MainForm, nullptr);
  ASSERT_EQ(Driver.ModalsSeen().size(), 1u);
  EXPECT_EQ(Driver.ModalsSeen()[0].Text, "Unable to create file \"" + Missing + "trvl-mbl.ini\"");
  EXPECT_FALSE(FileExists(Missing + "trvl-mbl.ini"));
}

} // namespace
