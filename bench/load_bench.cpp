// Speed of the start behind the splash, in-process, on the offscreen platform: the main
// window's creation from its definition, the first load
// (the start timer's event to the end of HideSplash: icon library, index, the default German
// database, name tables, first skill list, a new team build, the file chooser) and a later
// load (the same database again, as accepting the settings panel does).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/unit1.h"
#include "data/teambuildfile.h"
#include "dialogs/unit2.h"
#include "dialogs/unit3.h"
#include "dialogs/unit4.h"
#include "platform/lcl/forms.h"
#include "platform/rtl/program.h"
#include "platform/rtl/sysutils.h"

namespace fs = std::filesystem;

namespace {

// A program folder with the staged icon library and database, and the application object.
struct TLoadBench {
  fs::path Dir = fs::temp_directory_path() / ("tarvil-load-bench-" + std::to_string(::getpid()));
  std::unique_ptr<TApplication> App;

  TLoadBench() {
    for (const char* File :
         {"iconcache/iconlib.dib", "iconcache/iconlib.txt", "skilldata/deutsch.csv"}) {
      fs::create_directories((Dir / File).parent_path());
      fs::copy_file(fs::path(TARVIL_STAGE_DIR) / File, Dir / File,
                    fs::copy_options::overwrite_existing);
    }
    WriteFileAtomically((Dir / "trvl-mbl.ini").string(), "[General]\nSkillDB=deutsch\n");
    SetProgramFileName((Dir / "tarvil").string());
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    App = std::make_unique<TApplication>();
    InitTeamBuildFile();
    RegisterAboutForm();
    RegisterHelpForm();
    RegisterDirForm();
    RegisterMainForm();
  }
  ~TLoadBench() {
    App.reset();
    fs::remove_all(Dir);
  }

  // A main window as the start leaves it, shown, its start timer stopped.
  TMainForm& NewWindow() {
    Application->CreateForm(MainForm);
    MainForm->Timer1->SetEnabled(false);
    MainForm->Show();
    return *MainForm;
  }
  // The window and the chooser windows it made, gone again.
  void Release() {
    delete MainForm;
    MainForm = nullptr;
    delete DirForm;
    DirForm = nullptr;
    IconLib.reset();
  }
};

TLoadBench& Bench() {
  static TLoadBench B;
  return B;
}

// What comes before the load: the window built from its stored definition and its creation.
void BM_CreateMainWindow(benchmark::State& State) {
  TLoadBench& B = Bench();
  for (auto _ : State) {
    Application->CreateForm(MainForm);
    State.PauseTiming();
    B.Release();
    State.ResumeTiming();
  }
}
BENCHMARK(BM_CreateMainWindow)->Unit(benchmark::kMillisecond);

void BM_FirstLoad(benchmark::State& State) {
  TLoadBench& B = Bench();
  for (auto _ : State) {
    State.PauseTiming();
    TMainForm& F = B.NewWindow();
    State.ResumeTiming();
    F.Timer1Timer(F.Timer1);
    State.PauseTiming();
    if (!F.DataLoaded) throw std::runtime_error("the first load did not end");
    B.Release();
    State.ResumeTiming();
  }
}
BENCHMARK(BM_FirstLoad)->Unit(benchmark::kMillisecond);

void BM_LaterLoad(benchmark::State& State) {
  TLoadBench& B = Bench();
  TMainForm& F = B.NewWindow();
  F.Timer1Timer(F.Timer1);
  for (auto _ : State) F.LoadApplication();
  B.Release();
}
BENCHMARK(BM_LaterLoad)->Unit(benchmark::kMillisecond);

} // namespace
