// Loading: the start timer's event.
#include "app/unit1.h"

void TMainForm::Timer1Timer(TObject* /*Sender*/) {
  // A one-shot timer: off before anything else, so that its event runs once.
  Timer1->SetEnabled(false);
}
