// The file commands of the menu and the main window's close request.
#include "app/unit1.h"

void TMainForm::FormCloseQuery(TObject* /*Sender*/, bool& /*CanClose*/) {}

void TMainForm::FileNewClick(TObject* /*Sender*/) {}

void TMainForm::FileOpenClick(TObject* /*Sender*/) {}

void TMainForm::FileSaveClick(TObject* /*Sender*/) {}

void TMainForm::FileSaveAsClick(TObject* /*Sender*/) {}

void TMainForm::FileHelpClick(TObject* /*Sender*/) {}

void TMainForm::FileAboutClick(TObject* /*Sender*/) {}

void TMainForm::FileExitClick(TObject* /*Sender*/) {}
