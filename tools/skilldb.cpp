/*
 * Reads the ';'-separated skill files into a table keyed by skill number and merges two such
 * tables. Each file is read whole in binary, cut into lines, and each line into columns; numeric
 * columns are parsed strictly and the name is decoded from Windows-1252. A malformed line or an
 * out-of-range number stops the whole read with a std::runtime_error that names the file and line.
 */
#include "skilldb.h"

#include <QStringList>

#include <array>
#include <charconv>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace {

// Windows-1252 differs from Latin-1 only in 0x80 to 0x9F; undefined codes stay as they are.
QChar Windows1252Char(unsigned char c) {
  // Indexed by the byte minus 0x80, one entry per code from 0x80 to 0x9F.
  static constexpr std::array<char16_t, 32> high = {
      0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  if (c >= 0x80 && c < 0xA0) return QChar(high[c - 0x80]);
  return QChar(c);
}

QString FromWindows1252(const std::string& Bytes) {
  QString s;
  s.reserve(int(Bytes.size()));
  for (unsigned char c : Bytes) s.append(Windows1252Char(c));
  return s;
}

std::vector<std::string> SplitColumns(const std::string& Line) {
  std::vector<std::string> columns;
  std::string::size_type start = 0;
  for (;;) {
    auto end = Line.find(';', start);
    // For the last column end is npos, and npos - start still reaches past the end, so substr
    // takes the rest of the line; "a;;b" gives "a", "", "b" and an empty line one empty column.
    columns.push_back(Line.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return columns;
}

int ToInt(const std::string& Text, const std::string& Where) {
  int value = 0;
  auto [end, ec] = std::from_chars(Text.data(), Text.data() + Text.size(), value);
  // Rejects empty text, trailing characters ("12a"), signs and spaces that from_chars does not
  // accept, and values too large for int.
  if (ec != std::errc() || end != Text.data() + Text.size() || Text.empty())
    throw std::runtime_error(Where + ": \"" + Text + "\" is no integer");
  return value;
}

} // namespace

TSkillFactsTable ReadSkillDatabase(const std::string& FileName) {
  // Binary mode keeps CR bytes, so the line loop below sees CR, LF and CR LF alike.
  std::ifstream in(FileName, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + FileName);
  std::stringstream buffer;
  buffer << in.rdbuf();
  std::string text = buffer.str();

  TSkillFactsTable table;
  std::string::size_type pos = 0;
  int lineNumber = 0;
  while (pos < text.size()) {
    auto end = text.find_first_of("\r\n", pos);
    std::string line = text.substr(pos, end - pos);
    pos = end == std::string::npos ? text.size() : end + 1;
    // A CR LF pair ends one line, not two; a final line ending produces no extra empty line.
    if (end != std::string::npos && text[end] == '\r' && pos < text.size() && text[pos] == '\n')
      ++pos;
    ++lineNumber;
    const std::string where = FileName + " line " + std::to_string(lineNumber);
    auto columns = SplitColumns(line);
    // A blank line inside the file has one column and so fails here.
    if (columns.size() < 16) throw std::runtime_error(where + ": fewer than 16 columns");
    TSkillFacts skill;
    skill.Number = ToInt(columns[0], where);
    skill.Name = FromWindows1252(columns[1]);
    skill.Campaign = ToInt(columns[4], where);
    skill.Attribute = ToInt(columns[5], where);
    skill.SkillType = ToInt(columns[6], where);
    skill.Profession = ToInt(columns[7], where);
    // Only the exact text "1" marks an elite skill.
    skill.Elite = columns[14] == "1";
    if (skill.Number < 0 || skill.Number > 4095)
      throw std::runtime_error(where + ": skill number outside 0 to 4095");
    if (skill.Profession < 0 || skill.Profession > 10)
      throw std::runtime_error(where + ": profession outside 0 to 10");
    // A skill number that appears twice keeps the later line's facts.
    table[skill.Number] = skill;
  }
  return table;
}

TSkillFactsTable MergeSkillTables(const TSkillFactsTable& Preferred,
                                  const TSkillFactsTable& Other) {
  // The whole record from Preferred replaces Other's for a shared number, not only the name.
  TSkillFactsTable merged = Other;
  for (const auto& [number, skill] : Preferred) merged[number] = skill;
  return merged;
}
