// Speed of the team grid: RedrawTeam with nothing, one cell and everything to draw, and a tap
// on a cell from the toolkit's event to the end of its handler. The window runs on Qt's
// offscreen platform over the staged icon library and database.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/unit1.h"
#include "platform/lcl/testdriver.h"
#include "platform/rtl/sysutils.h"

namespace {

std::string StagedFile(const std::string& Relative) {
  return std::string(TARVIL_STAGE_DIR) + "/" + Relative;
}

// The main window with a full team build drawn, as the load and "Neu" leave it.
struct TGridWindow {
  TTestDriver Driver;
  TMainForm* F = nullptr;

  TGridWindow() {
    for (const char* File :
         {"iconcache/iconlib.dib", "iconcache/iconlib.txt", "skilldata/deutsch.csv"})
      Driver.WriteFile(File, ReadFileBytes(StagedFile(File)));
    Driver.WriteFile("trvl-mbl.ini", "[Device]\nHighRes=0\nHigh=0\n");
    RegisterMainForm();
    Application->CreateForm(MainForm);
    F = MainForm;
    F->Timer1->SetEnabled(false);
    IconLib = std::make_unique<TBitmap>();
    IconLib->LoadFromFile(StagedFile("iconcache/iconlib.dib"));
    LoadIconIndex(StagedFile("iconcache/iconlib.txt"));
    LoadSkillData(StagedFile("skilldata/deutsch.csv"));
    ProfIcons = F->ProfsSmall;
    TCanvas& Grid = F->SkillView->Canvas();
    Grid.Brush().Color = clBtnFace;
    Grid.FillRect(Rect(0, 0, 206, 206));
    NewTeamBuild(F->Team);
    for (int c = 0; c < 8; ++c)
      for (int s = 0; s < 8; ++s) F->Team[c].Skills[s] = 1 + 8 * c + s;
    F->RedrawTeam();
    F->BuildOpen = true;
    F->Focus->Show();
    Driver.Show(*F);
  }
  ~TGridWindow() {
    IconLib.reset();
    ProfIcons = nullptr;
    MainForm = nullptr;
  }
};

TGridWindow* Window = nullptr;

void BM_RedrawTeamNothingChanged(benchmark::State& State) {
  TMainForm& F = *Window->F;
  for (auto _ : State) {
    F.RedrawTeam();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_RedrawTeamNothingChanged);

void BM_RedrawTeamOneCell(benchmark::State& State) {
  TMainForm& F = *Window->F;
  std::int32_t& Slot = F.Team[4].Skills[5];
  const std::int32_t Kept = Slot;
  for (auto _ : State) {
    Slot = Slot == Kept ? 2 : Kept;
    F.RedrawTeam();
  }
  Slot = Kept;
  F.RedrawTeam();
}
BENCHMARK(BM_RedrawTeamOneCell);

// The first drawing: every picture and cell differs from the screen.
void BM_RedrawTeamEverything(benchmark::State& State) {
  TMainForm& F = *Window->F;
  for (auto _ : State) {
    for (TCharacterBuild& Shown : F.ShownTeam) {
      Shown.Primary = Shown.Secondary = 255;
      Shown.Skills.fill(-1);
    }
    F.RedrawTeam();
  }
}
BENCHMARK(BM_RedrawTeamEverything);

// Two cells tapped in turn in select mode: each tap marks, moves the frame and describes.
void BM_TapOnCell(benchmark::State& State) {
  TTestDriver& Driver = Window->Driver;
  TMainForm& F = *Window->F;
  bool Second = false;
  for (auto _ : State) {
    Driver.Tap(F, Second ? 32 + 26 * 5 + 12 : 32 + 26 * 2 + 12, 2 + 26 * 3 + 12);
    Second = !Second;
  }
  if (F.SelSlot != 2 && F.SelSlot != 5) State.SkipWithError("the taps did not reach the grid");
  Driver.ProcessEvents();
}
BENCHMARK(BM_TapOnCell);

// The handler alone, called as the toolkit calls it, without the event's delivery.
void BM_SkillViewMouseDownHandler(benchmark::State& State) {
  TMainForm& F = *Window->F;
  bool Second = false;
  for (auto _ : State) {
    F.SkillViewMouseDown(F.SkillView, TMouseButton::mbLeft, 0, Second ? 26 * 5 + 12 : 26 * 2 + 12,
                         26 * 3 + 12);
    Second = !Second;
  }
  Window->Driver.ProcessEvents();
}
BENCHMARK(BM_SkillViewMouseDownHandler);

} // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  Window = new TGridWindow;
  benchmark::RunSpecifiedBenchmarks();
  delete Window;
  benchmark::Shutdown();
  return 0;
}
