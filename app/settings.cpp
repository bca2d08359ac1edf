// The settings panel: the skill database and the screen format.
#include "app/unit1.h"

#include "platform/rtl/sysutils.h"

namespace {

// The radio button of the format in force; none when both flags are set.
TRadioButton* FormatInForce(const TMainForm& Form) {
  if (Form.HighResMode && Form.TallScreen) return nullptr;
  if (Form.HighResMode) return Form.HighResVGA;
  return Form.TallScreen ? Form.LowRes400 : Form.LowResQVGA;
}

// Checks the button of the format in force again. Its OnChange is held back meanwhile, so
// that the format is not stored once more; the buttons unchecked store nothing.
void CheckFormatInForce(TMainForm& Form) {
  TRadioButton* InForce = FormatInForce(Form);
  if (!InForce) {
    for (TRadioButton* Button : {Form.LowResQVGA, Form.LowRes400, Form.HighResVGA})
      Button->SetChecked(false);
    return;
  }
  struct THeldBack {
    TRadioButton& Button;
    TNotifyEvent Handler;
    ~THeldBack() { Button.OnChange = Handler; }
  } HeldBack{*InForce, InForce->OnChange};
  InForce->OnChange = nullptr;
  InForce->SetChecked(true);
}

// Stores the format at once (HighRes, then High) and takes it into the window's flags. When
// the file cannot be written, the format in force stays, on screen too, and the error goes on
// to be shown.
void StoreScreenFormat(TMainForm& Form, bool HighRes, bool High) {
  try {
    Form.Settings->WriteInteger("Device", "HighRes", HighRes ? 1 : 0);
    Form.Settings->WriteInteger("Device", "High", High ? 1 : 0);
  } catch (...) {
    CheckFormatInForce(Form);
    throw;
  }
  Form.HighResMode = HighRes;
  Form.TallScreen = High;
}

// Without a database to offer the program cannot go on: the message, then the end once
// control is back in the message loop.
void EndWithoutDatabases() {
  Application->MessageBox(tarvilmobileconstants::errornodatabases, tarvilmobileconstants::error,
                          MB_OK);
  Application->Terminate();
}

} // namespace

bool DatabaseNameAllowed(std::string_view Name) {
  return !Name.empty() && Name.find('/') == std::string_view::npos && Name != "..";
}

std::string DatabaseFileName(std::string_view Name) {
  const std::string Folder = ProgramFolder() + "skilldata/";
  const std::string Exact = Folder + std::string(Name) + ".csv";
  // The exact name wins only where the panel lists it: a FIFO of that name is no database.
  if (RegularFileExists(Exact)) return Exact;
  // Of several extensions in other letter cases, the first in byte order, whatever order the
  // folder keeps.
  std::string Found;
  ForEachFolderEntry(Folder, [&](std::string_view Listed, bool IsFolder) {
    if (IsFolder || Listed.size() != Name.size() + 4 || !Listed.starts_with(Name) ||
        !SameText(Listed.substr(Name.size()), ".csv"))
      return;
    if (Found.empty() || Listed < Found) Found = Listed;
  });
  return Found.empty() ? Exact : Folder + Found;
}

int DatabaseEntryFor(const TStrings& Entries, std::string_view Name) {
  const std::string Wanted = std::string(Name) + ".csv";
  const int Exact = Entries.IndexOf(Wanted);
  if (Exact >= 0) return Exact;
  for (int i = 0; i < Entries.Count(); ++i)
    if (SameText(Entries.Get(i), Wanted)) return i;
  return 0;
}

void TMainForm::FileSettingsClick(TObject* /*Sender*/) {
  const std::string Folder = ProgramFolder() + "skilldata";
  if (!DirectoryExists(Folder)) return EndWithoutDatabases();
  // Read anew at every opening, so that a database copied in meanwhile is offered.
  DBListBox->SetDirectory(Folder);
  if (DBListBox->Items().Count() == 0) return EndWithoutDatabases();
  DBListBox->SetItemIndex(DatabaseEntryFor(DBListBox->Items(), SkillDBName));
  Focus->Hide();
  SettingsPanel->Show();
}

void TMainForm::AcceptSettings() {
  const int Entry = DBListBox->ItemIndex();
  if (Entry < 0) return;
  // The name is the entry without its last extension ("a.b.csv" gives "a.b").
  SkillDBName = ChangeFileExt(DBListBox->Items().Get(Entry), "");
  SettingsPanel->Hide();
  LoadApplication();
}

// A radio button's OnChange runs also for the button that is unchecked; only the button that
// becomes checked stores its format.
void TMainForm::LowResQVGAChange(TObject* /*Sender*/) {
  if (LowResQVGA->Checked()) StoreScreenFormat(*this, false, false);
}

void TMainForm::LowRes400Change(TObject* /*Sender*/) {
  if (LowRes400->Checked()) StoreScreenFormat(*this, false, true);
}

void TMainForm::HighResVGAChange(TObject* /*Sender*/) {
  if (HighResVGA->Checked()) StoreScreenFormat(*this, true, false);
}
