// Listing a folder: the file list box (one pass over the folder, German order) and the file
// chooser's listing built from it, beside a bare pass of the system's directory calls over the
// same folder. Folders of 100 to 50,000 team-build files, made once in a temporary folder;
// runs on Qt's offscreen platform.
#include "dialogs/unit4.h"
#include "platform/lcl/filectrl.h"
#include "platform/lcl/forms.h"

#include <benchmark/benchmark.h>

#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path& BenchRoot() {
  static const fs::path Root =
      fs::temp_directory_path() / ("tarvil-filelist-bench-" + std::to_string(::getpid()));
  return Root;
}

// A folder of Count team-build files with names as players give them (umlauts, letter case,
// numbers), a few sub-folders and some files of another kind, made in a shuffled order.
std::string FolderOf(int Count) {
  const fs::path Folder = BenchRoot() / std::to_string(Count);
  if (fs::exists(Folder)) return Folder.string();
  fs::create_directories(Folder);
  const char* Stems[] = {"Kader", "äußerst", "Öl-Team", "zebra", "Überfall", "Anker", "ritual"};
  std::vector<std::string> Names;
  for (int i = 0; i < Count; ++i)
    Names.push_back(std::string(Stems[i % 7]) + " " + std::to_string(i * 7919 % 100003) +
                    (i % 10 == 9 ? ".txt" : ".gtb"));
  std::shuffle(Names.begin(), Names.end(), std::mt19937(Count));
  for (const std::string& Name : Names) std::ofstream(Folder / Name) << "x";
  for (const char* Sub : {"Archiv", "Turniere", "ältere"}) fs::create_directory(Folder / Sub);
  return Folder.string();
}

void BM_ReadDir(benchmark::State& State) {
  const std::string Folder = FolderOf(static_cast<int>(State.range(0)));
  for (auto _ : State) {
    DIR* Dir = ::opendir(Folder.c_str());
    int Entries = 0;
    while (const dirent* Entry = ::readdir(Dir)) Entries += Entry->d_name[0] != '.';
    ::closedir(Dir);
    benchmark::DoNotOptimize(Entries);
  }
  State.SetComplexityN(State.range(0));
}

void BM_FileListBox(benchmark::State& State) {
  const std::string Folder = FolderOf(static_cast<int>(State.range(0)));
  TFileListBox List(nullptr);
  List.SetFileType(ftDirectory | ftNormal);
  List.SetMask("*.gtb");
  for (auto _ : State) {
    List.SetDirectory(Folder);
    benchmark::DoNotOptimize(List.Items().Count());
  }
  State.SetComplexityN(State.range(0));
}

std::string BenchBuildsDir, BenchChosenFile;

// The chooser's listing of the folder: the file list box, then the entries of the extension.
void BM_ChooserListing(benchmark::State& State) {
  const std::string Folder = FolderOf(static_cast<int>(State.range(0)));
  BenchBuildsDir = BenchRoot().string();
  Application->CreateForm(DirForm);
  DirForm->FileExtension = ".gtb";
  for (auto _ : State) {
    DirForm->CreateDirView(Folder);
    benchmark::DoNotOptimize(DirForm->ListBox->Items().Count());
  }
  delete DirForm;
  DirForm = nullptr;
  State.SetComplexityN(State.range(0));
}

void Sizes(benchmark::internal::Benchmark* B) {
  for (int Count : {100, 1000, 10000, 50000}) B->Arg(Count);
  B->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
}

BENCHMARK(BM_ReadDir)->Apply(Sizes);
BENCHMARK(BM_FileListBox)->Apply(Sizes);
BENCHMARK(BM_ChooserListing)->Apply(Sizes);

} // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  TApplication App;
  DirFormLink.BuildsDir = []() -> std::string& { return BenchBuildsDir; };
  DirFormLink.ChosenFile = []() -> std::string& { return BenchChosenFile; };
  RegisterDirForm();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code Ignored;
  fs::remove_all(BenchRoot(), Ignored);
  return 0;
}
