// The team-build reader on any bytes: it either gives a team build within the table's ranges
// or raises one of the run-time library's errors and leaves the team build as it was.
#include "data/teambuildfile.h"

#include "fuzzfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  static TFuzzFile file;
  static const bool ready = [] {
    InitTeamBuildFile();
    InitSkillNameTables();
    return true;
  }();
  (void)ready;
  TTeamBuild before;
  for (auto& c : before) c = {11, 12, {-7, -7, -7, -7, -7, -7, -7, -7}};
  TTeamBuild team = before;
  try {
    LoadTeamBuild(file.Hold(Data, Size), team);
  } catch (const Exception&) {
    if (team != before) std::abort();
    return 0;
  }
  for (const auto& c : team) {
    if (c.Primary > 10 || c.Secondary > 10) std::abort();
    if (c.Secondary != 0 && c.Secondary == c.Primary) std::abort();
    for (std::int32_t s : c.Skills)
      if (s < 0 || s >= SkillTableSize || (s != 0 && SkillNameFromId(s).empty())) std::abort();
  }
  return 0;
}
