// The team grid and the profession pictures.
#include "app/unit1.h"

void TMainForm::CharPrimaryClick(TObject* /*Sender*/) {}

void TMainForm::CharSecondaryClick(TObject* /*Sender*/) {}
