// The skill table, the skill database reader, the icon index reader and FractionText.
#include "data/teambuildfile.h"

#include <bit>
#include <cstring>

std::array<TSkillDataLite, SkillTableSize> SkillData;

namespace {

static_assert(std::endian::native == std::endian::little, "the column search reads words");
constexpr std::uint64_t Low7 = 0x7F7F7F7F7F7F7F7FULL;
constexpr std::size_t MaxColumns = 16;
constexpr std::size_t MaxTextLength = 255;

// The columns of one database line: the line with a ";" added at its end, cut after every
// ";". Only the first 16 are kept; later ones are never read.
class TColumns {
public:
  explicit TColumns(std::string_view Line) : FLine(Line) {
    // Columns are a few bytes each, so the ";" are found eight bytes at a time: a search
    // call or a byte loop per column costs more than all the rest of the line's reading.
    FStart[0] = 0;
    const std::size_t size = Line.size();
    for (std::size_t base = 0; base < size; base += 8) {
      std::uint64_t word = 0;
      if (size - base >= 8)
        std::memcpy(&word, Line.data() + base, 8);
      else
        std::memcpy(&word, Line.data() + base, size - base); // the rest is 0, never ";"
      // Exact per byte: the high bit is set in every byte that is ";" and in no other.
      const std::uint64_t x = word ^ 0x3B3B3B3B3B3B3B3BULL;
      std::uint64_t hits = ~(((x & Low7) + Low7) | x | Low7);
      for (; hits != 0; hits &= hits - 1) {
        FStart[++FCount] = base + std::size_t(std::countr_zero(hits) / 8) + 1;
        if (FCount == MaxColumns) return;
      }
    }
    FStart[++FCount] = size + 1;
  }
  std::string_view operator[](std::size_t Index) const {
    if (Index >= FCount)
      throw EStringListError("List index (" + std::to_string(Index) + ") out of bounds");
    return FLine.substr(FStart[Index], FStart[Index + 1] - 1 - FStart[Index]);
  }

private:
  std::string_view FLine;
  // Column i runs from FStart[i] to the ";" (or the line's end) just before FStart[i + 1].
  std::size_t FStart[MaxColumns + 1];
  std::size_t FCount = 0;
};

std::int32_t SkillNumber(std::string_view Text, std::size_t LineIndex) {
  std::int32_t n = StrToInt(Text);
  if (n < 0 || n >= SkillTableSize)
    throw ESkillNumberError("Skill number " + std::to_string(n) + " in line " +
                            std::to_string(LineIndex + 1) + " is outside 0 to " +
                            std::to_string(SkillTableSize - 1));
  return n;
}

} // namespace

bool LoadSkillData(const std::string& FileName) {
  for (auto& entry : SkillData) entry.Id = UnusedSkillId;
  const std::string bytes = ReadFileBytes(FileName);
  const auto lines = SplitLines(bytes);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const TColumns col(lines[i]);
    const std::int32_t n = SkillNumber(col[0], i);
    // Each field is stored as soon as its column has been read, so a failing line leaves
    // the fields before the fault written.
    TSkillDataLite& e = SkillData[std::size_t(n)];
    e.Id = n;
    e.Name.assign(col[1]);
    e.Description.assign(col[3]);
    e.Campaign = static_cast<std::uint8_t>(StrToInt(col[4]));
    e.Attribute = StrToInt(col[5]);
    e.SkillType = static_cast<std::uint8_t>(StrToInt(col[6]));
    e.Profession = StrToInt(col[7]);
    e.Regeneration = col[8] == "-1";
    e.Energy = StrToInt(col[9]);
    e.Activation = FractionText(col[10].substr(0, MaxTextLength));
    e.Recharge = StrToInt(col[11]);
    e.Adrenaline = StrToInt(col[12]);
    e.Sacrifice = StrToInt(col[13]);
    e.Elite = col[14] == "1";
    e.PvEOnly = col[15] == "1";
  }
  return true;
}

void LoadIconIndex(const std::string& FileName) {
  const std::string bytes = ReadFileBytes(FileName);
  const auto lines = SplitLines(bytes);
  for (std::size_t i = 0; i < lines.size(); ++i)
    SkillData[std::size_t(SkillNumber(lines[i], i))].IconIndex = static_cast<std::int32_t>(i);
}

std::string FractionText(std::string_view S) {
  if (S == ".25") return "\xC2\xBC"; // ¼
  if (S == ".5") return "\xC2\xBD";  // ½
  if (S == ".75") return "\xC2\xBE"; // ¾
  return std::string(S);
}
