// Speed of the unit TeamBuildFile. Each file reader stands beside its floor: reading the same
// file's bytes and splitting its lines, nothing else.
#include "data/teambuildfile.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The files the benchmarks read, made once in a folder of their own.
struct TBenchFiles {
  // Named with the process id so simultaneous runs use separate folders; the destructor removes it
  // with every file written into it.
  fs::path Dir = fs::temp_directory_path() / ("tarvil-bench-" + std::to_string(::getpid()));
  // A path fixed at build time; every benchmark that reads it directly skips with an error when
  // the file is absent.
  std::string Default = TARVIL_BENCH_DATABASE;
  std::string Large;
  std::string Icons;
  std::string Team;

  TBenchFiles() {
    fs::create_directories(Dir);
    // Each line holds sixteen ";"-separated fields and ends in "\r\n". For n = 7 the fields after
    // the description are 2;7;7;7;0;10;.75;20;0;0;1;0, the last two being "1" only when n is a
    // multiple of 7 and of 3 respectively.
    Large = Write("large.csv", [] {
      // 4095 skills, each with a description of 300 bytes.
      std::string s;
      const std::string description(300, 'd');
      for (int n = 1; n <= 4095; ++n)
        s += std::to_string(n) + ";Fertigkeit Nummer " + std::to_string(n) + ";;" + description +
             ";" + std::to_string(n % 5) + ";" + std::to_string(n % 45) + ";" +
             std::to_string(n % 33) + ";" + std::to_string(n % 11) + ";0;10;.75;20;0;0;" +
             (n % 7 ? "0" : "1") + ";" + (n % 3 ? "0" : "1") + "\r\n";
      return s;
    }());
    // Line n holds (n * 7) % 4096. Because 7 and 4096 share no factor, every value from 0 to 4095
    // appears exactly once; for example, n = 600 gives 104.
    Icons = Write("iconlib.txt", [] {
      std::string s;
      for (int n = 0; n < 4096; ++n) s += std::to_string((n * 7) % 4096) + "\r\n";
      return s;
    }());
  }
  ~TBenchFiles() { fs::remove_all(Dir); }

  // Binary mode keeps the "\r\n" line ends byte for byte; the temporary stream is flushed and
  // closed at the end of the statement.
  std::string Write(const std::string& Name, const std::string& Bytes) const {
    std::string path = (Dir / Name).string();
    std::ofstream(path, std::ios::binary) << Bytes;
    return path;
  }
};

// The files are made on the first call, by whichever benchmark runs first, and removed when the
// program exits normally.
TBenchFiles& Files() {
  static TBenchFiles files;
  return files;
}

// Runs the two initialisations once, however many benchmarks call it.
void Prepare() {
  static const bool ready = [] {
    InitTeamBuildFile();
    InitSkillNameTables();
    return true;
  }();
  (void)ready;
}

// The lower bound each reader is measured against: the whole file is read and split each
// iteration. DoNotOptimize and ClobberMemory keep the compiler from dropping the unused lines.
void Floor(benchmark::State& State, const std::string& Path) {
  for (auto _ : State) {
    const std::string bytes = ReadFileBytes(Path);
    auto lines = SplitLines(bytes);
    benchmark::DoNotOptimize(lines.data());
    benchmark::ClobberMemory();
  }
}

void BM_LoadSkillData_Default(benchmark::State& State) {
  Prepare();
  if (!FileExists(Files().Default)) return State.SkipWithError("no default database");
  for (auto _ : State) benchmark::DoNotOptimize(LoadSkillData(Files().Default));
}
void BM_Floor_Default(benchmark::State& State) {
  if (!FileExists(Files().Default)) return State.SkipWithError("no default database");
  Floor(State, Files().Default);
}
void BM_LoadSkillData_4095Skills(benchmark::State& State) {
  Prepare();
  for (auto _ : State) benchmark::DoNotOptimize(LoadSkillData(Files().Large));
}
void BM_Floor_4095Skills(benchmark::State& State) {
  Floor(State, Files().Large);
}
void BM_LoadIconIndex_4096Lines(benchmark::State& State) {
  Prepare();
  for (auto _ : State) {
    // LoadIconIndex returns nothing to keep, so ClobberMemory alone makes its writes count as
    // observed.
    LoadIconIndex(Files().Icons);
    benchmark::ClobberMemory();
  }
}
void BM_Floor_4096Lines(benchmark::State& State) {
  Floor(State, Files().Icons);
}

BENCHMARK(BM_LoadSkillData_Default);
BENCHMARK(BM_Floor_Default);
BENCHMARK(BM_LoadSkillData_4095Skills);
BENCHMARK(BM_Floor_4095Skills);
BENCHMARK(BM_LoadIconIndex_4096Lines);
BENCHMARK(BM_Floor_4096Lines);

// The lists of the chooser: the attribute tabs of each profession (its attributes, "kein"
// and "alle") and the four lists of the common skills.
struct TChooserList {
  std::int32_t Profession, Attribute;
  std::uint8_t Campaign;
};
// Four common lists come first. Then each of the ten professions gets one list per attribute of
// its row plus -1 and 255. The rows hold 42 attributes, so there are 4 + 42 + 20 = 66 lists.
const std::vector<TChooserList>& ChooserLists() {
  static const std::vector<TChooserList> lists = [] {
    const std::vector<std::vector<std::int32_t>> attributes = {
        {17, 18, 19, 20, 21}, {23, 22, 25, 24},   {16, 13, 14, 15}, {6, 4, 7, 5},
        {0, 2, 1, 3},         {12, 9, 10, 8, 11}, {35, 29, 31, 30}, {36, 34, 33, 32},
        {40, 38, 39, 37},     {44, 43, 41, 42}};
    std::vector<TChooserList> l = {{255, -5, 2}, {255, 255, 3}, {255, 255, 4}, {0, -1, 255}};
    for (std::int32_t p = 1; p <= 10; ++p) {
      for (std::int32_t a : attributes[std::size_t(p - 1)]) l.push_back({p, a, 255});
      l.push_back({p, -1, 255});
      l.push_back({p, 255, 255});
    }
    return l;
  }();
  return lists;
}

void LoadDefaultDatabase() {
  Prepare();
  // Falls back to the generated 4095-skill file so the fill benchmarks still run where the default
  // database is absent.
  LoadSkillData(FileExists(Files().Default) ? Files().Default : Files().Large);
}

// Each list the chooser builds, one after the other into a cleared list, as the tabs do;
// the time is that of all of them.
void BM_FillSkillList_EveryChooserList(benchmark::State& State) {
  LoadDefaultDatabase();
  TStringList list;
  std::size_t items = 0;
  for (auto _ : State) {
    for (const auto& l : ChooserLists()) {
      list.Clear();
      FillSkillList(l.Profession, l.Attribute, l.Campaign, list);
      items += std::size_t(list.Count());
    }
  }
  // items/list divides every item counted over all iterations by the iteration count and by the 66
  // lists, giving the mean list length.
  State.counters["lists"] = double(ChooserLists().size());
  State.counters["items/list"] =
      double(items) / double(State.iterations()) / double(ChooserLists().size());
}
void BM_FillSkillList_WholeTable(benchmark::State& State) {
  LoadDefaultDatabase();
  TStringList list;
  for (auto _ : State) {
    list.Clear();
    FillSkillList(255, 255, 255, list);
  }
  State.counters["items"] = list.Count();
}
void BM_FillSkillList_WholeTableSorted(benchmark::State& State) {
  LoadDefaultDatabase();
  TStringList list;
  // The same fill into a sorted list, so the gap to WholeTable is the cost of keeping the items in
  // order.
  list.SetSorted(true);
  for (auto _ : State) {
    list.Clear();
    FillSkillList(255, 255, 255, list);
  }
  State.counters["items"] = list.Count();
}
BENCHMARK(BM_FillSkillList_EveryChooserList);
BENCHMARK(BM_FillSkillList_WholeTable);
BENCHMARK(BM_FillSkillList_WholeTableSorted);

// One lookup per iteration, going round every name of the table.
void BM_SkillIdFromName(benchmark::State& State) {
  Prepare();
  std::vector<std::string> keys;
  for (int i = 0; i < NameToNumber.Count(); ++i) {
    const std::string& line = NameToNumber.Strings(i);
    // The key is the line up to and including its first ";", the form in which SkillIdFromName is
    // given it here.
    keys.push_back(line.substr(0, line.find(';') + 1));
  }
  std::size_t i = 0;
  for (auto _ : State) {
    benchmark::DoNotOptimize(SkillIdFromName(keys[i]));
    // Wraps to the first key, so long runs cycle through the whole table instead of repeating one
    // lookup.
    if (++i == keys.size()) i = 0;
  }
}
void BM_SkillNameFromId(benchmark::State& State) {
  Prepare();
  std::vector<std::int32_t> ids;
  for (int i = 0; i < NumberToName.Count(); ++i)
    ids.push_back(StrToInt(NumberToName.Strings(i).substr(0, NumberToName.Strings(i).find(';'))));
  std::size_t i = 0;
  for (auto _ : State) {
    benchmark::DoNotOptimize(SkillNameFromId(ids[i]));
    if (++i == ids.size()) i = 0;
  }
}
BENCHMARK(BM_SkillIdFromName);
BENCHMARK(BM_SkillNameFromId);

// A team build with every slot filled.
TTeamBuild FullTeam() {
  Prepare();
  TTeamBuild team;
  int line = 0;
  for (std::size_t c = 0; c < team.size(); ++c) {
    team[c].Primary = std::uint8_t(c + 1);
    team[c].Secondary = std::uint8_t(10 - c);
    for (auto& s : team[c].Skills) {
      const std::string& entry = NameToNumber.Strings(line);
      s = SkillIdFromName(entry.substr(0, entry.find(';') + 1));
      line += 13;
    }
  }
  return team;
}

void BM_SaveTeamBuild(benchmark::State& State) {
  const TTeamBuild team = FullTeam();
  const std::string path = (Files().Dir / "save.gtb").string();
  for (auto _ : State) SaveTeamBuild(path, team);
}
const std::string& SavedTeam() {
  // Written once on first use; BM_LoadTeamBuild and BM_Floor_TeamBuildFile then read the same
  // bytes.
  static const std::string path = [] {
    std::string p = (Files().Dir / "team.gtb").string();
    SaveTeamBuild(p, FullTeam());
    return p;
  }();
  return path;
}
void BM_LoadTeamBuild(benchmark::State& State) {
  TTeamBuild team;
  const std::string& path = SavedTeam();
  for (auto _ : State) {
    // The same team is filled every iteration; DoNotOptimize keeps the result and ClobberMemory
    // the writes into team.
    benchmark::DoNotOptimize(LoadTeamBuild(path, team));
    benchmark::ClobberMemory();
  }
}
void BM_Floor_TeamBuildFile(benchmark::State& State) {
  Floor(State, SavedTeam());
}
BENCHMARK(BM_SaveTeamBuild);
BENCHMARK(BM_LoadTeamBuild);
BENCHMARK(BM_Floor_TeamBuildFile);

} // namespace
