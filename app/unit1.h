// Unit Unit1: the main window TMainForm, its state and the unit's globals.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "data/teambuildfile.h"
#include "platform/lcl/extctrls.h"
#include "platform/lcl/filectrl.h"
#include "platform/lcl/forms.h"
#include "platform/lcl/menus.h"
#include "platform/lcl/stdctrls.h"
#include "platform/rtl/inifiles.h"
#include "texts/tarvilmobileconstants.h"

// The client area the layout uses: 240 x 268, and 240 x 348 in the 240x400 format, whose
// description under the grid is taller.
constexpr int MainClientWidth = 240;
constexpr int MainClientHeight = 268;
constexpr int MainClientHeightTall = 348;

class TMainForm : public TForm {
public:
  using TForm::TForm; // the controls exist only once the definition is built

  // --- Controls, from the bottom of the stack to the top.
  TImage* LoadingBackground = nullptr;
  TLabel* RightTitleLabel = nullptr;
  TImage* SkillView = nullptr;
  TImage* Char1Secondary = nullptr;
  TImage* Char1Primary = nullptr;
  TLabel* TitleLabel = nullptr;
  TLabel* DescLabel = nullptr;
  TImage* Char2Secondary = nullptr;
  TImage* Char2Primary = nullptr;
  TImage* Char3Secondary = nullptr;
  TImage* Char3Primary = nullptr;
  TImage* Char4Secondary = nullptr;
  TImage* Char4Primary = nullptr;
  TImage* Char5Secondary = nullptr;
  TImage* Char5Primary = nullptr;
  TImage* Char6Secondary = nullptr;
  TImage* Char6Primary = nullptr;
  TImage* Char7Secondary = nullptr;
  TImage* Char7Primary = nullptr;
  TImage* Char8Secondary = nullptr;
  TImage* Char8Primary = nullptr;
  TShape* Focus = nullptr;
  TShape* LoadingProgress = nullptr;
  // The skill chooser panel.
  TPanel* SkillListBox = nullptr;
  TShape* SelProf = nullptr;
  TShape* PreviewIconBorder = nullptr;
  TImage* SkillsFor0 = nullptr;
  TImage* SkillsFor1 = nullptr;
  TImage* SkillsFor2 = nullptr;
  TImage* SkillsFor3 = nullptr;
  TImage* SkillsFor4 = nullptr;
  TImage* SkillsFor5 = nullptr;
  TImage* SkillsFor6 = nullptr;
  TImage* SkillsFor7 = nullptr;
  TImage* SkillsFor8 = nullptr;
  TImage* SkillsFor9 = nullptr;
  TImage* SkillsFor10 = nullptr;
  TImage* PreviewIcon = nullptr;
  TLabel* Tab1 = nullptr;
  TLabel* Tab2 = nullptr;
  TLabel* Tab3 = nullptr;
  TLabel* Tab4 = nullptr;
  TLabel* Tab5 = nullptr;
  TLabel* Tab6 = nullptr;
  TLabel* Tab7 = nullptr;
  TListBox* SkillListingBox = nullptr;
  // The settings panel.
  TPanel* SettingsPanel = nullptr;
  TLabel* DatabaseLabel = nullptr;
  TLabel* ResSelLabel = nullptr;
  TLabel* ResHint = nullptr;
  TFileListBox* DBListBox = nullptr;
  TRadioButton* LowResQVGA = nullptr;
  TRadioButton* LowRes400 = nullptr;
  TRadioButton* HighResVGA = nullptr;
  // The main menu: "Datei" is the left soft key, "Fertigkeiten" the right one.
  TMainMenu* MainMenu = nullptr;
  TMenuItem* MenuFile = nullptr;
  TMenuItem* FileNew = nullptr;
  TMenuItem* FileOpen = nullptr;
  TMenuItem* FileSave = nullptr;
  TMenuItem* FileSaveAs = nullptr;
  TMenuItem* Divider1 = nullptr;
  TMenuItem* FileSettings = nullptr;
  TMenuItem* FileCreateScreenshot = nullptr;
  TMenuItem* Divider2 = nullptr;
  TMenuItem* FileHelp = nullptr;
  TMenuItem* FileAbout = nullptr;
  TMenuItem* Divider3 = nullptr;
  TMenuItem* FileExit = nullptr;
  TMenuItem* ShowSkills = nullptr;
  // The profession pictures: image k stands for profession k, image 0 for none.
  TImageListComponent* ProfsSmall = nullptr;
  TImageListComponent* ProfsLarge = nullptr;
  // The one-shot start timer.
  TTimer* Timer1 = nullptr;

  // --- The window's own state.
  TTeamBuild Team{};      // the team build being edited
  TTeamBuild ShownTeam{}; // what the grid shows; 255 and -1 force a redraw
  std::int32_t SelSlot = 0;
  std::int32_t SelChar = 0;
  std::string BuildFileName;
  std::int32_t ShownSkill = 0;
  bool DataLoaded = false;
  bool BuildOpen = false;
  bool HighResMode = false; // "480x640": 32 x 32 profession pictures
  bool TallScreen = false;  // "240x400": the taller text layout
  std::string SkillDBName;
  bool NeedSettings = false; // the chosen database is missing: the start timer opens the settings
  // The settings file "trvl-mbl.ini", open from the window's creation until the program ends.
  std::unique_ptr<TIniFile> Settings;
  std::string ChosenFile; // the file chooser's answer; empty when it closed without a choice

  // --- Published handlers, by concern.
  // Start-up (startup.cpp).
  void FormCreate(TObject* Sender);
  // Loading (loading.cpp).
  void Timer1Timer(TObject* Sender);
  // Team grid and profession pictures (grid.cpp).
  void CharPrimaryClick(TObject* Sender);
  void CharSecondaryClick(TObject* Sender);
  // Slot selection, swap and copy (slots.cpp).
  void SkillViewMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void FocusMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void RightTitleLabelClick(TObject* Sender);
  void FormKeyDown(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
  // Skill chooser panel (chooser.cpp).
  void SkillsFor0Click(TObject* Sender);
  void SkillsForClick(TObject* Sender);
  void TabClick(TObject* Sender);
  void SkillListingBoxClick(TObject* Sender);
  void SkillListingBoxDblClick(TObject* Sender);
  void SkillListingBoxKeyDown(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
  void ShowSkillsClick(TObject* Sender);
  // File commands (filecommands.cpp).
  void FormCloseQuery(TObject* Sender, bool& CanClose);
  void FileNewClick(TObject* Sender);
  void FileOpenClick(TObject* Sender);
  void FileSaveClick(TObject* Sender);
  void FileSaveAsClick(TObject* Sender);
  void FileHelpClick(TObject* Sender);
  void FileAboutClick(TObject* Sender);
  void FileExitClick(TObject* Sender);
  // Settings panel (settings.cpp).
  void FileSettingsClick(TObject* Sender);
  void LowResQVGAChange(TObject* Sender);
  void LowRes400Change(TObject* Sender);
  void HighResVGAChange(TObject* Sender);
  // Picture of the team build (picture.cpp).
  void FileCreateScreenshotClick(TObject* Sender);

  // --- Controls that come in series, found by their names once (FindSeries, at creation).
  std::array<TImage*, 8> CharPrimary{};   // Char1Primary .. Char8Primary
  std::array<TImage*, 8> CharSecondary{}; // Char1Secondary .. Char8Secondary
  std::array<TImage*, 11> SkillsFor{};    // SkillsFor0 .. SkillsFor10
  std::array<TLabel*, 7> Tabs{};          // Tab1 .. Tab7
  void FindSeries();

  // --- Operations of the window, by concern.
  // Splash (splash.cpp): white window, splash picture, empty progress line, no grid.
  void ShowSplash();
  // Loading (loading.cpp).
  void HideSplash();
  void LoadApplication();
  // Team grid (grid.cpp): the 24 x 24 icon of skill Id at (X, Y) of Canvas.
  void DrawSkillIcon(std::int32_t Id, TCanvas& Canvas, int X, int Y);
  // Brings the grid and the sixteen profession pictures in line with Team, by difference.
  void RedrawTeam();
  // Skill description (description.cpp): the three labels for skill Id, 0 = welcome texts.
  void ShowSkillInfo(std::int32_t Id);
  // Skill chooser (chooser.cpp): previews the selected item's icon, describes it when asked.
  void DrawSelSkill(bool Describe);
  // Settings panel (settings.cpp): takes the selected database and loads it; the close
  // request does this while the panel is open.
  void AcceptSettings();

protected:
  const TPublishedTable& Published() const override;
};

// --- Globals of the unit.
extern TMainForm* MainForm;
// The icon library picture; created by the first load, kept until the program ends.
extern std::unique_ptr<TBitmap> IconLib;
// The file chooser's current folder, kept between showings.
extern std::string BuildsDir;
extern std::uint8_t SlotMode; // 0 select, 1 swap, 2 copy
// The profession image list in use: ProfsLarge in the 480x640 format, else ProfsSmall.
extern TImageListComponent* ProfIcons;
extern std::uint8_t FilterProf;    // the chooser's profession, 0 = common skills
extern TAttributeList FilterAttrs; // attribute code of chooser tab i in element i (1 to 7)

// The number in a series control's name between Prefix and Suffix ("Char3Primary" with "Char"
// and "Primary" gives 3); -1 when Sender is not a component of that series.
int SeriesNumber(const TObject* Sender, std::string_view Prefix, std::string_view Suffix = {});

// The folder of the program file with its trailing "/": every data file is named from it.
std::string ProgramFolder();

// The settings panel's database names (settings.cpp). A name the settings file may choose:
// not empty, and naming a file inside the folder "skilldata" (no "/", not "..").
bool DatabaseNameAllowed(std::string_view Name);
// The file of the database Name, as the panel lists it: program folder + "skilldata/" + Name +
// ".csv" when that is a regular file (or a link to one), else Name followed by the one of ".csv" in
// any letter case that exists (the panel's mask ignores letter case); Name + ".csv" when there is
// neither.
std::string DatabaseFileName(std::string_view Name);
// The entry Name + ".csv", letter case ignored (an entry of exactly that name first); 0 (the
// first) when there is none.
int DatabaseEntryFor(const TStrings& Entries, std::string_view Name);

// The file commands' name rule (filecommands.cpp): Path with ".gtb" appended unless it ends
// in ".gtb", letter case significant.
std::string WithTeamBuildExtension(const std::string& Path);

// Unit start: empties BuildsDir and registers the window's definition and its pictures.
void RegisterMainForm();
// Unit end: empties BuildsDir.
void ReleaseBuildsDir();
