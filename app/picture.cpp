// The picture of the team build.
#include "app/unit1.h"

void TMainForm::FileCreateScreenshotClick(TObject* /*Sender*/) {}
