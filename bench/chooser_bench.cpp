// Speed of the chooser's refill: a tab tap hides the list, clears and fills it inside one
// update, selects the first item, describes it and previews its icon. Runs the real main
// window on Qt's offscreen platform; the repaint that follows in the loop is not measured.
#include "app/chooser.h"
#include "app/unit1.h"
#include "data/teambuildfile.h"
#include "platform/rtl/program.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A program folder with the staged icon library and the default database, and the main
// window built from it and shown, as the load leaves it.
struct TBenchWindow {
  fs::path Dir = fs::temp_directory_path() / ("tarvil-chooser-bench-" + std::to_string(::getpid()));
  TApplication App;

  TBenchWindow() {
    fs::create_directories(Dir / "iconcache");
    fs::create_directories(Dir / "skilldata");
    for (const char* File : {"iconcache/iconlib.dib", "iconcache/iconlib.txt"})
      fs::copy_file(fs::path(TARVIL_STAGE_DIR) / File, Dir / File);
    fs::copy_file(TARVIL_BENCH_DATABASE, Dir / "skilldata/deutsch.csv");
    SetProgramFileName((Dir / "tarvil").string());
    InitTeamBuildFile();
    RegisterMainForm();
    Application->CreateForm(MainForm);
    MainForm->Timer1->SetEnabled(false);
    LoadSkillData((Dir / "skilldata/deutsch.csv").string());
    IconLib = std::make_unique<TBitmap>();
    IconLib->LoadFromFile((Dir / "iconcache/iconlib.dib").string());
    LoadIconIndex((Dir / "iconcache/iconlib.txt").string());
    MainForm->Show();
    MainForm->SkillListBox->Show();
  }
  ~TBenchWindow() {
    MainForm = nullptr;
    std::error_code Ignored;
    fs::remove_all(Dir, Ignored);
  }
};

// The profession tab with the most skills of the database: profession and tab number.
std::pair<int, int> LargestProfessionTab() {
  std::pair<int, int> Largest{1, 1};
  int Most = -1;
  for (int Profession = 1; Profession <= 10; ++Profession) {
    TAttributeList Attributes{};
    ProfessionAttributeList(static_cast<std::uint8_t>(Profession), Attributes);
    for (int Tab = 1; Tab <= 7; ++Tab) {
      if (Tab == 7 && Attributes[7] == -1) continue; // a hidden tab
      TStringList Items;
      FillChooserTab(static_cast<std::uint8_t>(Profession), Attributes, Tab, Items);
      if (Items.Count() > Most) {
        Most = Items.Count();
        Largest = {Profession, Tab};
      }
    }
  }
  return Largest;
}

void TapTab(benchmark::State& State, int Profession, int Tab) {
  TMainForm& F = *MainForm;
  if (Profession == 0)
    F.SkillsFor0Click(F.SkillsFor[0]);
  else
    F.SkillsForClick(F.SkillsFor[static_cast<size_t>(Profession)]);
  for (auto _ : State) F.TabClick(F.Tabs[static_cast<size_t>(Tab - 1)]);
  State.counters["items"] = F.SkillListingBox->Items().Count();
  State.SetLabel("profession " + std::to_string(Profession) + ", tab " + std::to_string(Tab));
}

void BM_TabClick_LargestProfessionList(benchmark::State& State) {
  auto [Profession, Tab] = LargestProfessionTab();
  TapTab(State, Profession, Tab);
}

void BM_TabClick_CommonAll(benchmark::State& State) {
  TapTab(State, 0, CommonAllTab);
}

BENCHMARK(BM_TabClick_LargestProfessionList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TabClick_CommonAll)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  TBenchWindow Bench;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
