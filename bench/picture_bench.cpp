// Speed of the picture of the team build, without the viewer: drawing it, writing its PNG at
// deflate level 9 into a new file, and both together, on the default icon library.
#include "app/picture.h"
#include "app/unit1.h"
#include "data/teambuildfile.h"
#include "platform/lcl/forms.h"
#include "platform/rtl/program.h"
#include "platform/rtl/sysutils.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A program folder with the staged icon library and database, the main window built from its
// definition and a new team build in it; the picture files go into a folder of their own.
struct TPictureBench {
  fs::path Dir = fs::temp_directory_path() / ("tarvil-picture-bench-" + std::to_string(::getpid()));
  TMainForm* Form = nullptr;
  TTeamBuild NewTeam{};  // a new team build: seven empty slots a row
  TTeamBuild FullTeam{}; // 64 different skills

  TPictureBench() {
    fs::create_directories(Dir / "iconcache");
    fs::create_directories(Dir / "skilldata");
    fs::create_directories(Dir / "pictures");
    for (const char* Name :
         {"iconcache/iconlib.dib", "iconcache/iconlib.txt", "skilldata/deutsch.csv"})
      fs::copy_file(fs::path(TARVIL_STAGE_DIR) / Name, Dir / Name);
    SetProgramFileName((Dir / "tarvil-mobile").string());
    InitTeamBuildFile();
    RegisterMainForm();
    Application->CreateForm(MainForm);
    Form = MainForm;
    const std::string Folder = ProgramFolder();
    IconLib = std::make_unique<TBitmap>();
    IconLib->LoadFromFile(Folder + "iconcache/iconlib.dib");
    LoadSkillData(Folder + "skilldata/deutsch.csv");
    LoadIconIndex(Folder + "iconcache/iconlib.txt");
    NewTeamBuild(NewTeam);
    // Every slot a skill of its own, from all over the table, every profession picture.
    std::vector<std::int32_t> InUse;
    for (std::int32_t Id = 1; Id < SkillTableSize; ++Id)
      if (SkillData[static_cast<std::size_t>(Id)].Id == Id) InUse.push_back(Id);
    for (std::size_t c = 0; c < 8; ++c) {
      FullTeam[c].Primary = static_cast<std::uint8_t>(c + 1);
      FullTeam[c].Secondary = static_cast<std::uint8_t>((c + 3) % 11);
      for (std::size_t s = 0; s < 8; ++s)
        FullTeam[c].Skills[s] = InUse[(c * 8 + s) * InUse.size() / 64];
    }
  }
  ~TPictureBench() { fs::remove_all(Dir); }
  std::string PictureFolder() const { return (Dir / "pictures").string(); }
};

TPictureBench& Bench() {
  static TPictureBench B;
  return B;
}

// Argument 0: a new team build; 1: 64 different skills, which deflate packs slowest.
const TTeamBuild& TeamOf(const benchmark::State& State) {
  return State.range(0) == 0 ? Bench().NewTeam : Bench().FullTeam;
}

void BM_DrawTeamPicture(benchmark::State& State) {
  TMainForm& F = *Bench().Form;
  F.Team = TeamOf(State);
  for (auto _ : State) {
    TBitmap Picture;
    DrawTeamPicture(F, Picture);
    benchmark::DoNotOptimize(Picture.Width());
  }
}
BENCHMARK(BM_DrawTeamPicture)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_WriteTeamPicturePng(benchmark::State& State) {
  TMainForm& F = *Bench().Form;
  F.Team = TeamOf(State);
  TBitmap Picture;
  DrawTeamPicture(F, Picture);
  const std::string Folder = Bench().PictureFolder();
  for (auto _ : State) {
    std::string Path = Picture.SaveToNewPngFile(Folder, "trvlscrn", ".png");
    State.PauseTiming();
    DeleteFile(Path);
    State.ResumeTiming();
  }
}
BENCHMARK(BM_WriteTeamPicturePng)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The command without its viewer: the target is under 5 ms.
void BM_DrawAndWriteTeamPicture(benchmark::State& State) {
  TMainForm& F = *Bench().Form;
  F.Team = TeamOf(State);
  const std::string Folder = Bench().PictureFolder();
  for (auto _ : State) {
    TBitmap Picture;
    DrawTeamPicture(F, Picture);
    std::string Path = Picture.SaveToNewPngFile(Folder, "trvlscrn", ".png");
    State.PauseTiming();
    DeleteFile(Path);
    State.ResumeTiming();
  }
}
BENCHMARK(BM_DrawAndWriteTeamPicture)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
  // No display is needed: the window is built, never shown.
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  TApplication App;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
