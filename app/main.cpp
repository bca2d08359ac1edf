// The program entry: the units' start routines in unit order, the program's own steps, then
// the end routines in reverse order.
#include "app/program.h"
#include "app/unit1.h"
#include "data/teambuildfile.h"
#include "dialogs/unit2.h"
#include "dialogs/unit3.h"
#include "dialogs/unit4.h"
#include "platform/lcl/forms.h"
#include "platform/rtl/program.h"

int main() {
  TApplication App;
  SetProgramFileName(RunningExecutablePath());

  InitTeamBuildFile();
  RegisterAboutForm();
  RegisterHelpForm();
  RegisterDirForm();
  RegisterMainForm();

  const int Status = StartProgram();

  ReleaseBuildsDir();
  FinalizeTeamBuildFile();
  return Status;
}
