// The icon index reader on any bytes, against what the lines themselves say: the skill that
// line i numbers has IconIndex i, the last such line winning; a skill on no line keeps its
// value; the first line that is no skill number ends the read with an error, the lines before
// it read. Lines end at CR LF, CR or LF; a line end at the very end starts no further line.
#include "data/teambuildfile.h"

#include "fuzzfile.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace {

// An integer text: blanks or tabs, an optional sign, decimal digits and nothing else; only
// the numbers of the table's entries count, every other text fails the line.
std::optional<std::int64_t> SkillNumberOf(std::string_view Line) {
  std::size_t i = Line.find_first_not_of(" \t");
  if (i == std::string_view::npos) return std::nullopt;
  const bool negative = Line[i] == '-';
  if (Line[i] == '-' || Line[i] == '+') ++i;
  if (i == Line.size()) return std::nullopt;
  std::int64_t n = 0;
  for (; i < Line.size(); ++i) {
    if (Line[i] < '0' || Line[i] > '9') return std::nullopt;
    n = n * 10 + (Line[i] - '0');
    if (n > SkillTableSize) n = SkillTableSize; // large enough to fail, small enough to hold
  }
  if (negative && n != 0) return std::nullopt;
  if (n >= SkillTableSize) return std::nullopt;
  return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  static TFuzzFile file;
  // Every entry starts with a value no line can give it.
  for (std::size_t n = 0; n < SkillData.size(); ++n)
    SkillData[n].IconIndex = -1 - static_cast<std::int32_t>(n);

  std::array<std::int32_t, SkillTableSize> expected;
  for (std::size_t n = 0; n < expected.size(); ++n) expected[n] = -1 - static_cast<std::int32_t>(n);
  const std::string_view text(reinterpret_cast<const char*>(Data), Size);
  bool fails = false;
  std::int32_t line = 0;
  for (std::size_t start = 0; start < text.size() && !fails; ++line) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    const std::optional<std::int64_t> n = SkillNumberOf(text.substr(start, end - start));
    if (n)
      expected[std::size_t(*n)] = line;
    else
      fails = true;
    start = end + (text.substr(end, 2) == "\r\n" ? 2 : 1);
  }

  bool raised = false;
  try {
    LoadIconIndex(file.Hold(Data, Size));
  } catch (const Exception&) {
    raised = true;
  }
  if (raised != fails) std::abort();
  for (std::size_t n = 0; n < SkillData.size(); ++n)
    if (SkillData[n].IconIndex != expected[n]) std::abort();
  return 0;
}
