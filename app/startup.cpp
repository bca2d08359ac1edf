// Start-up of the main window: the unit's start and end routines and the window's creation.
#include "app/unit1.h"

#include <string_view>

#include "dialogs/unit4.h"

#include "platform/rtl/random.h"
#include "platform/rtl/resources.h"
#include "platform/rtl/sysutils.h"
#include "resources/pictures.h"

#include "unit1_form.h"

void RegisterMainForm() {
  BuildsDir.clear();
  // The file chooser walks from BuildsDir and answers in ChosenFile; Unit4 cannot name them.
  DirFormLink.BuildsDir = []() -> std::string& { return BuildsDir; };
  DirFormLink.ChosenFile = []() -> std::string& {
    if (!MainForm) throw EInvalidOperation("The file chooser has no main window to answer");
    return MainForm->ChosenFile;
  };
  RegisterResource("TMainForm", "FORMDATA", unit1_form_view());
  // The pictures that the definition names.
  RegisterResource("SPLASH", "PNG", SplashPng());
  RegisterResource("PROFSSMALL", "PNG", ProfsSmallPng());
  RegisterResource("PROFSLARGE", "PNG", ProfsLargePng());
}

void ReleaseBuildsDir() {
  BuildsDir.clear();
}

namespace {

// A fault that ends the program at start: the message, then the end as soon as control is
// back in the message loop. The start timer is stopped first, so neither the load nor the
// settings panel ever runs.
void EndProgram(TMainForm& Form, const std::string& Text) {
  Form.Timer1->SetEnabled(false);
  Application->MessageBox(Text, tarvilmobileconstants::error, MB_OK);
  Application->Terminate();
}

} // namespace

void TMainForm::FormCreate(TObject* /*Sender*/) {
  FindSeries();
  NeedSettings = false;
  DataLoaded = false;
  BuildOpen = false;

  // Errors of the settings file are not caught: they end the window's creation.
  const std::string Folder = ProgramFolder();
  Settings = std::make_unique<TIniFile>(Folder + "trvl-mbl.ini");
  SkillDBName = Settings->ReadString("General", "SkillDB", "");
  HighResMode = Settings->ReadInteger("Device", "HighRes", 0) == 1;
  TallScreen = Settings->ReadInteger("Device", "High", 0) == 1;

  // Checking the button of the format read writes that format back at once (its OnChange);
  // with both keys 1 no button matches and nothing is written.
  if (HighResMode && !TallScreen)
    HighResVGA->SetChecked(true);
  else if (!HighResMode && !TallScreen)
    LowResQVGA->SetChecked(true);
  else if (!HighResMode && TallScreen)
    LowRes400->SetChecked(true);

  // Values no team build holds, so that the first redraw draws every picture and cell.
  for (TCharacterBuild& Character : ShownTeam) {
    Character.Primary = 255;
    Character.Secondary = 255;
    Character.Skills.fill(-1);
  }

  BuildsDir = Folder + "builds";
  if (!DirectoryExists(BuildsDir) && !CreateDir(BuildsDir)) {
    EndProgram(*this, tarvilmobileconstants::errornodir);
    return;
  }
  if (!FileExists(Folder + "iconcache/iconlib.dib") ||
      !FileExists(Folder + "iconcache/iconlib.txt")) {
    EndProgram(*this, tarvilmobileconstants::errornoiconlib);
    return;
  }

  Randomize();
  // A name that would lead out of the folder "skilldata", or whose file is no regular file,
  // counts as a missing database.
  NeedSettings =
      !DatabaseNameAllowed(SkillDBName) || !RegularFileExists(DatabaseFileName(SkillDBName));
  if (!NeedSettings) ShowSplash();
}
