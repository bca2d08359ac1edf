#include "app/program.h"

#include "app/unit1.h"
#include "platform/lcl/forms.h"
#include "platform/rtl/resources.h"
#include "resources/pictures.h"

#include <exception>

int StartProgram() {
  RegisterResource("MAINICON", "ICO", MainIconIco());
  Application->Initialize();
  try {
    Application->CreateForm(MainForm);
  } catch (const std::exception& E) {
    // The window's creation lets errors of the settings file pass; say why the program ends.
    Application->ShowException(E.what());
    return 1;
  }
  // Only a fatal message of the window's creation ends the program before the loop runs.
  if (Application->Terminated()) return 1;
  Application->Run();
  return 0;
}
