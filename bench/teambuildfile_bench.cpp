// Reading team-build files, each beside its floor: expat alone, without handlers, on the same
// file read in the same pieces. The inputs are made at run time, written piece by piece so
// that making them takes little memory; each benchmark reports the process's peak resident
// memory so far (run one at a time with --benchmark_filter to see an input's own peak).
//   build-release/bench/teambuildfile_bench --benchmark_repetitions=10
//     --benchmark_report_aggregates_only=true --benchmark_filter=Junk50MB
#include "data/teambuildfile.h"
#include "platform/rtl/xmlparser.h"

#include <benchmark/benchmark.h>
#include <expat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sys/resource.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t MiB = 1024 * 1024;

void Prepare() {
  static const bool ready = [] {
    InitTeamBuildFile();
    InitSkillNameTables();
    return true;
  }();
  (void)ready;
}

// The team build every input holds: characters 1 to 8 of professions 1 to 8, each with
// "resurrectionsignet" in its last slot.
TTeamBuild BenchTeam() {
  TTeamBuild team{};
  for (std::size_t c = 0; c < team.size(); ++c) {
    team[c].Primary = std::uint8_t(c + 1);
    team[c].Skills[7] = 2;
  }
  return team;
}

// The writer's own file, cut into head (two lines), the eight blocks and the closing line,
// so that the inputs can put their filler between them.
struct TWrittenTeam {
  std::string Head, Blocks, Tail;
};

const TWrittenTeam& WrittenTeam(const fs::path& Dir) {
  static const TWrittenTeam written = [&] {
    Prepare();
    const std::string path = (Dir / "written.gtb").string();
    SaveTeamBuild(path, BenchTeam());
    const std::string bytes = ReadFileBytes(path);
    const std::size_t blocks = bytes.find("  <gwplayerbuild");
    const std::size_t tail = bytes.rfind("</gwteambuild>");
    return TWrittenTeam{bytes.substr(0, blocks), bytes.substr(blocks, tail - blocks),
                        bytes.substr(tail)};
  }();
  return written;
}

// Elements the reader looks past: empty ones, with attributes, with text.
const std::string JunkCycle = "<a/>\r\n"
                              "<junk kind=\"filler\" n=\"12345\">text that nobody reads</junk>\r\n"
                              "<x y=\"1\" z='2'/><a/><a/>\r\n"
                              "<note>more &amp; more</note>\r\n";
// The issue's own measure: empty elements, nothing else.
const std::string EmptyElementCycle = "<a/>";
// Indentation gone wild: lines of blanks and tabs.
const std::string BlankCycle = std::string(60, ' ') + "\t\t  \t" + std::string(13, ' ') + "\r\n";

// Writes head, Filler repeated to about Bytes, the blocks and the closing line.
void WriteFilled(const std::string& Path, const TWrittenTeam& Team, const std::string& Filler,
                 std::size_t Bytes) {
  std::ofstream out(Path, std::ios::binary);
  out << Team.Head;
  std::string chunk;
  while (chunk.size() < MiB) chunk += Filler;
  std::size_t written = Team.Head.size() + Team.Blocks.size() + Team.Tail.size();
  while (written < Bytes) {
    const std::size_t n = std::min(chunk.size(), Bytes - written);
    const std::size_t whole = n / Filler.size() * Filler.size(); // never a filler cut short
    out.write(chunk.data(), std::streamsize(whole ? whole : Filler.size()));
    written += whole ? whole : Filler.size();
  }
  out << Team.Blocks << Team.Tail;
}

// The inputs, each made on first use in a folder of its own.
class TInputs {
public:
  ~TInputs() { fs::remove_all(FDir); }
  const std::string& Get(const std::string& Name) {
    auto found = FPaths.find(Name);
    if (found != FPaths.end()) return found->second;
    fs::create_directories(FDir);
    const TWrittenTeam& team = WrittenTeam(FDir);
    const std::string path = (FDir / (Name + ".gtb")).string();
    if (Name == "Team")
      SaveTeamBuild(path, BenchTeam());
    else if (Name == "Junk1MB")
      WriteFilled(path, team, JunkCycle, MiB);
    else if (Name == "Junk50MB")
      WriteFilled(path, team, JunkCycle, 50 * MiB);
    else if (Name == "EmptyElements50MB")
      WriteFilled(path, team, EmptyElementCycle, 50 * MiB);
    else if (Name == "Blanks50MB")
      WriteFilled(path, team, BlankCycle, 50 * MiB);
    return FPaths[Name] = path;
  }

private:
  fs::path FDir = fs::temp_directory_path() / ("tarvil-xml-bench-" + std::to_string(::getpid()));
  std::map<std::string, std::string> FPaths;
};

TInputs& Inputs() {
  static TInputs inputs;
  return inputs;
}

void ReportPeak(benchmark::State& State, const std::string& Path) {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  State.counters["peak_MiB"] = double(usage.ru_maxrss) / 1024.0; // ru_maxrss is in KiB
  State.counters["file_MiB"] = double(fs::file_size(Path)) / double(MiB);
}

int XMLCALL AsciiEncoding(void*, const XML_Char* Name, XML_Encoding* Info) {
  if (std::string_view(Name) != "ASCII") return XML_STATUS_ERROR;
  for (int i = 0; i < 256; ++i) Info->map[i] = i < 0x80 ? i : -1;
  Info->data = nullptr;
  Info->convert = nullptr;
  Info->release = nullptr;
  return XML_STATUS_OK;
}

// Expat alone: the file in the scanner's pieces, no handlers but the one that makes the
// writer's declared encoding readable at all. False when expat rejects the file.
bool ExpatAlone(const std::string& Path) {
  TFileReader file(Path);
  XML_Parser parser = XML_ParserCreate(nullptr);
  XML_SetUnknownEncodingHandler(parser, AsciiEncoding, nullptr);
  constexpr std::size_t Piece = TXmlParser::DefaultPieceSize;
  std::uint64_t offset = 0;
  bool ok = true;
  for (bool last = false; ok && !last;) {
    void* buffer = XML_GetBuffer(parser, int(Piece));
    const std::size_t n = file.ReadAt(offset, static_cast<char*>(buffer), Piece);
    offset += n;
    last = n < Piece;
    ok = XML_ParseBuffer(parser, int(n), last) == XML_STATUS_OK;
  }
  XML_ParserFree(parser);
  return ok;
}

void BM_LoadTeamBuild(benchmark::State& State, const std::string& Input) {
  Prepare();
  const std::string& path = Inputs().Get(Input);
  const TTeamBuild expected = BenchTeam();
  for (auto _ : State) {
    TTeamBuild team;
    LoadTeamBuild(path, team);
    if (team != expected) return State.SkipWithError("the team build did not read back");
    benchmark::DoNotOptimize(team);
  }
  ReportPeak(State, path);
}

void BM_ExpatAlone(benchmark::State& State, const std::string& Input) {
  const std::string& path = Inputs().Get(Input);
  for (auto _ : State)
    if (!ExpatAlone(path)) return State.SkipWithError("expat rejected the file");
  ReportPeak(State, path);
}

const int Registered = [] {
  for (const char* input : {"Team", "Junk1MB", "Junk50MB", "EmptyElements50MB", "Blanks50MB"}) {
    const bool big = std::string_view(input).find("50MB") != std::string_view::npos;
    for (const auto& [name, run] :
         {std::pair{"LoadTeamBuild/", &BM_LoadTeamBuild}, {"ExpatAlone/", &BM_ExpatAlone}}) {
      auto* b = benchmark::RegisterBenchmark((std::string(name) + input).c_str(), run,
                                             std::string(input));
      b->Unit(big ? benchmark::kMillisecond : benchmark::kMicrosecond);
    }
  }
  return 0;
}();

} // namespace

BENCHMARK_MAIN();
