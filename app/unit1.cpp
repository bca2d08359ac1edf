// The unit's globals and the names the form definition binds: handlers and control fields.
#include "app/unit1.h"

#include "platform/rtl/program.h"
#include "platform/rtl/sysutils.h"

// Null until the window is created; the file chooser's ChosenFile link throws while it is null,
// and the chooser benchmark sets it back to null when it ends.
TMainForm* MainForm = nullptr;
std::unique_ptr<TBitmap> IconLib;
// Emptied at unit start and end, and set by FormCreate to the program folder plus "builds"; the
// file chooser reaches it only through DirFormLink.
std::string BuildsDir;
// FocusMouseDown steps it from 0 to 1 and from 1 to 2. A tap on the grid swaps in mode 1 and
// copies in mode 2. RightTitleLabelClick empties the marked slot in either of those modes but does
// nothing in 0.
std::uint8_t SlotMode = 0;
TImageListComponent* ProfIcons = nullptr;
std::uint8_t FilterProf = 0;
TAttributeList FilterAttrs{};

// Works on the component's Name alone: prefix and suffix are cut off, and every remaining
// character must be a decimal digit. So "SkillsFor10" with "SkillsFor" and no suffix gives 10,
// while a null Sender or one that is no TComponent gives -1.
int SeriesNumber(const TObject* Sender, std::string_view Prefix, std::string_view Suffix) {
  const auto* Component = dynamic_cast<const TComponent*>(Sender);
  if (!Component) return -1;
  std::string_view Name = Component->Name();
  // The strict "<=" demands at least one character between prefix and suffix, so "CharPrimary"
  // yields -1 rather than 0.
  if (Name.size() <= Prefix.size() + Suffix.size() || !Name.starts_with(Prefix) ||
      !Name.ends_with(Suffix))
    return -1;
  // "Char12Secondary" with "Char" and "Secondary" keeps the 2 characters from offset 4, "12".
  Name = Name.substr(Prefix.size(), Name.size() - Prefix.size() - Suffix.size());
  int Number = 0;
  for (char C : Name) {
    // The bound is tested before each digit is added, so Number is at most 1000 when multiplied
    // and the result stays at or below 10009. Leading zeros pass, so "Char03Primary" gives 3.
    if (C < '0' || C > '9' || Number > 1000) return -1;
    Number = Number * 10 + (C - '0');
  }
  return Number;
}

// FormCreate calls this first, before any handler uses the arrays. A control missing from the
// definition throws EComponentError naming it, and FormCreate does not catch that.
void TMainForm::FindSeries() {
  auto Find = [this](const std::string& Name) {
    TComponent* Found = FindComponent(Name);
    if (!Found) throw EComponentError("The window has no control \"" + Name + "\"");
    return Found;
  };
  // Char controls are numbered from 1, so Char1Primary lands at index 0; SkillsFor starts at 0, so
  // its index equals its number.
  for (int i = 1; i <= 8; ++i) {
    CharPrimary[i - 1] = static_cast<TImage*>(Find("Char" + std::to_string(i) + "Primary"));
    CharSecondary[i - 1] = static_cast<TImage*>(Find("Char" + std::to_string(i) + "Secondary"));
  }
  for (int i = 0; i <= 10; ++i)
    SkillsFor[i] = static_cast<TImage*>(Find("SkillsFor" + std::to_string(i)));
  // Tabs[i - 1] holds Tab i, whose attribute code FilterAttrs keeps in element i.
  for (int i = 1; i <= 7; ++i) Tabs[i - 1] = static_cast<TLabel*>(Find("Tab" + std::to_string(i)));
}

// FormCreate appends names such as "trvl-mbl.ini" and "builds" directly to this, which relies on
// the trailing separator.
std::string ProgramFolder() {
  return ExtractFilePath(ProgramFileName());
}

// Built once on the first call and shared by every instance. Each string must match the name the
// form definition uses, pairing it with the handler or control field it binds.
const TPublishedTable& TMainForm::Published() const {
  static const TPublishedTable Table = TPublishedTable::Of<TMainForm>(
      "TMainForm",
      {
          {"FormCreate", &TMainForm::FormCreate},
          {"Timer1Timer", &TMainForm::Timer1Timer},
          {"CharPrimaryClick", &TMainForm::CharPrimaryClick},
          {"CharSecondaryClick", &TMainForm::CharSecondaryClick},
          {"SkillViewMouseDown", &TMainForm::SkillViewMouseDown},
          {"FocusMouseDown", &TMainForm::FocusMouseDown},
          {"RightTitleLabelClick", &TMainForm::RightTitleLabelClick},
          {"FormKeyDown", &TMainForm::FormKeyDown},
          {"SkillsFor0Click", &TMainForm::SkillsFor0Click},
          {"SkillsForClick", &TMainForm::SkillsForClick},
          {"TabClick", &TMainForm::TabClick},
          {"SkillListingBoxClick", &TMainForm::SkillListingBoxClick},
          {"SkillListingBoxDblClick", &TMainForm::SkillListingBoxDblClick},
          {"SkillListingBoxKeyDown", &TMainForm::SkillListingBoxKeyDown},
          {"ShowSkillsClick", &TMainForm::ShowSkillsClick},
          {"FormCloseQuery", &TMainForm::FormCloseQuery},
          {"FileNewClick", &TMainForm::FileNewClick},
          {"FileOpenClick", &TMainForm::FileOpenClick},
          {"FileSaveClick", &TMainForm::FileSaveClick},
          {"FileSaveAsClick", &TMainForm::FileSaveAsClick},
          {"FileHelpClick", &TMainForm::FileHelpClick},
          {"FileAboutClick", &TMainForm::FileAboutClick},
          {"FileExitClick", &TMainForm::FileExitClick},
          {"FileSettingsClick", &TMainForm::FileSettingsClick},
          {"LowResQVGAChange", &TMainForm::LowResQVGAChange},
          {"LowRes400Change", &TMainForm::LowRes400Change},
          {"HighResVGAChange", &TMainForm::HighResVGAChange},
          {"FileCreateScreenshotClick", &TMainForm::FileCreateScreenshotClick},
      },
      {
          {"LoadingBackground", &TMainForm::LoadingBackground},
          {"RightTitleLabel", &TMainForm::RightTitleLabel},
          {"SkillView", &TMainForm::SkillView},
          {"Char1Secondary", &TMainForm::Char1Secondary},
          {"Char1Primary", &TMainForm::Char1Primary},
          {"TitleLabel", &TMainForm::TitleLabel},
          {"DescLabel", &TMainForm::DescLabel},
          {"Char2Secondary", &TMainForm::Char2Secondary},
          {"Char2Primary", &TMainForm::Char2Primary},
          {"Char3Secondary", &TMainForm::Char3Secondary},
          {"Char3Primary", &TMainForm::Char3Primary},
          {"Char4Secondary", &TMainForm::Char4Secondary},
          {"Char4Primary", &TMainForm::Char4Primary},
          {"Char5Secondary", &TMainForm::Char5Secondary},
          {"Char5Primary", &TMainForm::Char5Primary},
          {"Char6Secondary", &TMainForm::Char6Secondary},
          {"Char6Primary", &TMainForm::Char6Primary},
          {"Char7Secondary", &TMainForm::Char7Secondary},
          {"Char7Primary", &TMainForm::Char7Primary},
          {"Char8Secondary", &TMainForm::Char8Secondary},
          {"Char8Primary", &TMainForm::Char8Primary},
          {"Focus", &TMainForm::Focus},
          {"LoadingProgress", &TMainForm::LoadingProgress},
          {"SkillListBox", &TMainForm::SkillListBox},
          {"SelProf", &TMainForm::SelProf},
          {"PreviewIconBorder", &TMainForm::PreviewIconBorder},
          {"SkillsFor0", &TMainForm::SkillsFor0},
          {"SkillsFor1", &TMainForm::SkillsFor1},
          {"SkillsFor2", &TMainForm::SkillsFor2},
          {"SkillsFor3", &TMainForm::SkillsFor3},
          {"SkillsFor4", &TMainForm::SkillsFor4},
          {"SkillsFor5", &TMainForm::SkillsFor5},
          {"SkillsFor6", &TMainForm::SkillsFor6},
          {"SkillsFor7", &TMainForm::SkillsFor7},
          {"SkillsFor8", &TMainForm::SkillsFor8},
          {"SkillsFor9", &TMainForm::SkillsFor9},
          {"SkillsFor10", &TMainForm::SkillsFor10},
          {"PreviewIcon", &TMainForm::PreviewIcon},
          {"Tab1", &TMainForm::Tab1},
          {"Tab2", &TMainForm::Tab2},
          {"Tab3", &TMainForm::Tab3},
          {"Tab4", &TMainForm::Tab4},
          {"Tab5", &TMainForm::Tab5},
          {"Tab6", &TMainForm::Tab6},
          {"Tab7", &TMainForm::Tab7},
          {"SkillListingBox", &TMainForm::SkillListingBox},
          {"SettingsPanel", &TMainForm::SettingsPanel},
          {"DatabaseLabel", &TMainForm::DatabaseLabel},
          {"ResSelLabel", &TMainForm::ResSelLabel},
          {"ResHint", &TMainForm::ResHint},
          {"DBListBox", &TMainForm::DBListBox},
          {"LowResQVGA", &TMainForm::LowResQVGA},
          {"LowRes400", &TMainForm::LowRes400},
          {"HighResVGA", &TMainForm::HighResVGA},
          {"MainMenu", &TMainForm::MainMenu},
          {"MenuFile", &TMainForm::MenuFile},
          {"FileNew", &TMainForm::FileNew},
          {"FileOpen", &TMainForm::FileOpen},
          {"FileSave", &TMainForm::FileSave},
          {"FileSaveAs", &TMainForm::FileSaveAs},
          {"Divider1", &TMainForm::Divider1},
          {"FileSettings", &TMainForm::FileSettings},
          {"FileCreateScreenshot", &TMainForm::FileCreateScreenshot},
          {"Divider2", &TMainForm::Divider2},
          {"FileHelp", &TMainForm::FileHelp},
          {"FileAbout", &TMainForm::FileAbout},
          {"Divider3", &TMainForm::Divider3},
          {"FileExit", &TMainForm::FileExit},
          {"ShowSkills", &TMainForm::ShowSkills},
          {"ProfsSmall", &TMainForm::ProfsSmall},
          {"ProfsLarge", &TMainForm::ProfsLarge},
          {"Timer1", &TMainForm::Timer1},
      });
  return Table;
}
