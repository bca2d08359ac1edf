// The compiled-in skill-name tables, their lookups, and the unit's start and end.
#include "data/teambuildfile.h"

#include "platform/rtl/resources.h"

#include "name_table_text.h"
#include "number_table_text.h"

#include <utility>

TStringList NumberToName;
TStringList NameToNumber;

namespace {

constexpr std::size_t MaxValueLength = 255;

bool BeginsWith(const std::string& Line, std::string_view Key) {
  return Line.size() >= Key.size() && std::string_view(Line).substr(0, Key.size()) == Key;
}

bool RestAfter(const std::string& Line, std::string_view Key, std::string& Value) {
  Value.assign(std::string_view(Line).substr(Key.size(), MaxValueLength));
  return true;
}

// The lines are sorted in byte order and every key ends with ";", which no name or number
// holds, so at most one line begins with the key. The first and the last line are looked at
// before the bisection, which never looks at them again.
bool Search(const TStringList& List, std::string_view Key, std::string& Value) {
  const int last = List.Count() - 1;
  if (last < 0) return false;
  if (BeginsWith(List.Strings(0), Key)) return RestAfter(List.Strings(0), Key, Value);
  if (BeginsWith(List.Strings(last), Key)) return RestAfter(List.Strings(last), Key, Value);
  if (Key > std::string_view(List.Strings(last))) return false;
  int lo = 0;
  int hi = last;
  while (hi - lo >= 2) {
    const int mid = (lo + hi) / 2;
    const std::string& line = List.Strings(mid);
    const std::string_view head = std::string_view(line).substr(0, Key.size());
    if (head > Key)
      hi = mid;
    else if (head < Key)
      lo = mid;
    else
      return RestAfter(line, Key, Value);
  }
  return false;
}

// Every entry back to its start values; swapping with fresh records gives the texts' memory
// back, which assigning would keep.
void ResetSkillData() {
  for (auto& entry : SkillData) {
    TSkillDataLite fresh;
    std::swap(entry, fresh);
  }
}

} // namespace

void InitTeamBuildFile() {
  RegisterResource("1", "TXT", number_table_text_view());
  RegisterResource("2", "TXT", name_table_text_view());
  ResetSkillData();
}

void FinalizeTeamBuildFile() {
  ResetSkillData();
}

void InitSkillNameTables() {
  NameToNumber.Clear();
  NumberToName.Clear();
  NumberToName.SetText(FindResourceData("1", "TXT"));
  NameToNumber.SetText(FindResourceData("2", "TXT"));
}

bool SearchNameTable(std::string_view Key, std::string& Value) {
  return Search(NameToNumber, Key, Value);
}

bool SearchNumberTable(std::string_view Key, std::string& Value) {
  return Search(NumberToName, Key, Value);
}

std::int32_t SkillIdFromName(std::string_view Key) {
  std::string value;
  std::int32_t id;
  if (!SearchNameTable(Key, value) || !TryStrToInt(value, id)) return 0;
  return id;
}

std::string SkillNameFromId(std::int32_t Id) {
  std::string value;
  if (!SearchNumberTable(std::to_string(Id) + ";", value)) return {};
  return value;
}
