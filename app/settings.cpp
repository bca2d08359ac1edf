// The settings panel: the skill database and the screen format.
#include "app/unit1.h"

namespace {

// Stores the format at once (HighRes, then High) and takes it into the window's flags.
void StoreScreenFormat(TMainForm& Form, bool HighRes, bool High) {
  Form.Settings->WriteInteger("Device", "HighRes", HighRes ? 1 : 0);
  Form.Settings->WriteInteger("Device", "High", High ? 1 : 0);
  Form.HighResMode = HighRes;
  Form.TallScreen = High;
}

} // namespace

void TMainForm::FileSettingsClick(TObject* /*Sender*/) {}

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
