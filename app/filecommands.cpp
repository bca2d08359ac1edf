// The file commands of the menu and the main window's close request.
#include "app/unit1.h"

#include "dialogs/unit2.h"
#include "dialogs/unit3.h"
#include "dialogs/unit4.h"
#include "platform/rtl/sysutils.h"

namespace {

using namespace tarvilmobileconstants;

// The texts of a file command while it reads or draws, painted at once.
void ShowFileProgress(TMainForm& Form, const char* Title) {
  Form.TitleLabel->SetCaption(Title);
  Form.TitleLabel->Repaint();
  Form.DescLabel->SetCaption(loadinginfo);
  Form.DescLabel->Repaint();
}

void ShowWelcome(TMainForm& Form) {
  Form.TitleLabel->SetCaption(progresswelcome);
  Form.DescLabel->SetCaption(quickhelp);
}

void EnableBuildCommands(TMainForm& Form) {
  Form.FileSave->SetEnabled(true);
  Form.FileSaveAs->SetEnabled(true);
  Form.FileCreateScreenshot->SetEnabled(true);
}

// Shows the chooser that DirForm refers to in the given mode; its answer is in ChosenFile.
void ShowChooser(TMainForm& Form, bool OpenMode) {
  DirForm->OpenMode = OpenMode;
  Form.ChosenFile.clear();
  DirForm->FileExtension = ".gtb";
  DirForm->ShowModal();
}

// A fresh chooser window for an Open; when it cannot be built the one before stays, so that
// "Speichern unter" always has a window to show.
void CreateChooser() {
  TDirForm* Previous = DirForm;
  try {
    Application->CreateForm(DirForm);
  } catch (...) {
    DirForm = Previous;
    throw;
  }
  // A window that DirForm no longer refers to is never shown again.
  delete Previous;
}

// Shows a dialog window created for this showing and frees it when it closes.
template <class F> void ShowOnce(F*& Window) {
  Application->CreateForm(Window);
  struct TFree {
    F*& Window;
    ~TFree() {
      delete Window;
      Window = nullptr;
    }
  } Free{Window};
  Window->ShowModal();
}

} // namespace

std::string WithTeamBuildExtension(const std::string& Path) {
  return WithExtension(Path, ".gtb");
}

void TMainForm::FormCloseQuery(TObject* Sender, bool& CanClose) {
  CanClose = false;
  // A close request is first the accept gesture of an open panel.
  if (SkillListBox->Visible()) return SkillListingBoxDblClick(Sender);
  if (SettingsPanel->Visible()) return AcceptSettings();
  if (Application->MessageBox(closeprompt, Caption(), MB_YESNO) != IDYES) return;
  // The user asked to end, and only the database name is at stake (team builds are saved by
  // the file commands alone): a name that cannot be stored is told, and the program ends.
  Application->CallHandler([this] { Settings->WriteString("General", "SkillDB", SkillDBName); });
  CanClose = true;
}

void TMainForm::FileNewClick(TObject* /*Sender*/) {
  BuildFileName.clear();
  ShowFileProgress(*this, progresscreating);
  NewTeamBuild(Team);
  RedrawTeam();
  ShowWelcome(*this);
  EnableBuildCommands(*this);
  Focus->Show();
  ShowSkillInfo(0);
  BuildOpen = true;
}

void TMainForm::FileOpenClick(TObject* /*Sender*/) {
  CreateChooser();
  ShowChooser(*this, true);
  if (ChosenFile.empty()) return;
  // A file that cannot be read raises here, before anything on screen changes.
  LoadTeamBuild(ChosenFile, Team);
  BuildFileName = ChosenFile;
  ShowFileProgress(*this, progressopening);
  RedrawTeam();
  ShowWelcome(*this);
  EnableBuildCommands(*this);
  Focus->Show();
  BuildOpen = true;
}

void TMainForm::FileSaveClick(TObject* Sender) {
  if (FileExists(BuildFileName))
    SaveTeamBuild(BuildFileName, Team);
  else
    FileSaveAsClick(Sender);
}

void TMainForm::FileSaveAsClick(TObject* /*Sender*/) {
  // Only a first load that failed before its end leaves no chooser window.
  if (!DirForm) CreateChooser();
  ShowChooser(*this, false);
  if (ChosenFile.empty()) return;
  const std::string Path = WithTeamBuildExtension(ChosenFile);
  // A name that was never written would send the next "Speichern" to the chooser instead of
  // to the current file.
  SaveTeamBuild(Path, Team);
  BuildFileName = Path;
}

void TMainForm::FileHelpClick(TObject* /*Sender*/) {
  ShowOnce(HelpForm);
}

void TMainForm::FileAboutClick(TObject* /*Sender*/) {
  ShowOnce(AboutForm);
}

void TMainForm::FileExitClick(TObject* /*Sender*/) {
  Close();
}
