/*
 * Checks the two skill-name tables that are registered as TXT resources, one made of number;name
 * lines and one of name;number lines, and the lookups that search them. The suite initialises the
 * team-build data and the tables once. It then checks the resource bytes, the line format, the
 * sort order and that the two tables agree. It also checks that SkillIdFromName, SkillNameFromId
 * and the two Search functions match only whole keys. A last test registers small tables of its
 * own to reach edge cases, then restores the compiled-in ones.
 */
#include "data/teambuildfile.h"

#include "platform/rtl/resources.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

class SkillNamesTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    InitTeamBuildFile();
    InitSkillNameTables();
  }
};

bool OnlyLetters(std::string_view s) {
  return !s.empty() && s.find_first_not_of("abcdefghijklmnopqrstuvwxyz") == std::string_view::npos;
}

// A leading zero fails, so each number has a single spelling in the table; an empty string fails
// as well.
bool IsNumber(std::string_view s) {
  return !s.empty() && s[0] != '0' && s.find_first_not_of("0123456789") == std::string_view::npos;
}

TEST_F(SkillNamesTest, TablesAreRegisteredByteForByte) {
  ASSERT_TRUE(ResourceExists("1", "TXT"));
  ASSERT_TRUE(ResourceExists("2", "TXT"));
  EXPECT_EQ(FindResourceData("1", "TXT"), ReadFileBytes(TARVIL_RESOURCES_DIR "/number-table.txt"));
  EXPECT_EQ(FindResourceData("2", "TXT"), ReadFileBytes(TARVIL_RESOURCES_DIR "/name-table.txt"));
  EXPECT_EQ(FindResourceData("1", "TXT").size(), 25355u);
  EXPECT_EQ(FindResourceData("2", "TXT").size(), 25148u);
}

TEST_F(SkillNamesTest, TablesHaveTheirFormatOrderAndAgreement) {
  for (std::string_view text : {FindResourceData("1", "TXT"), FindResourceData("2", "TXT")}) {
    // Every line, the last one too, ends with CR LF, and there is no other CR or LF.
    ASSERT_TRUE(text.ends_with("\r\n"));
    std::size_t lineEnds = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
      if (text[i] == '\n') {
        ++lineEnds;
        EXPECT_EQ(text[i - 1], '\r');
      }
    EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), std::ptrdiff_t(lineEnds));
  }
  // The 1319 number lines against 1309 name lines leave 10 extra lines, one for each of the ten
  // names that the expected map below lists under two numbers.
  ASSERT_EQ(NumberToName.Count(), 1319);
  ASSERT_EQ(NameToNumber.Count(), 1309);
  // Numbers compare as text, not by value, so 100;soulbarbs sorts first and 9;mantraoflightning
  // sorts last.
  EXPECT_EQ(NumberToName[0], "100;soulbarbs");
  EXPECT_EQ(NumberToName[1318], "9;mantraoflightning");
  EXPECT_EQ(NameToNumber[0], "accumulatedpain;1052");
  EXPECT_EQ(NameToNumber[1308], "zojunsshot;1192");

  std::map<int, std::string> byNumber;
  std::map<std::string, std::vector<int>> numbersOfName;
  std::size_t longest = 0;
  for (int i = 0; i < NumberToName.Count(); ++i) {
    const std::string& line = NumberToName[i];
    if (i > 0) {
      EXPECT_LT(NumberToName[i - 1], line); // byte order
    }
    longest = std::max(longest, line.size());
    auto semi = line.find(';');
    ASSERT_NE(semi, std::string::npos) << line;
    std::string number = line.substr(0, semi), name = line.substr(semi + 1);
    EXPECT_TRUE(IsNumber(number)) << line;
    EXPECT_TRUE(OnlyLetters(name)) << line;
    int n = std::stoi(number);
    EXPECT_GE(n, 1);
    EXPECT_LE(n, 2423);
    // byNumber refuses a second line for the same number, while numbersOfName gathers every number
    // of a name for the counterpart check below.
    EXPECT_TRUE(byNumber.emplace(n, name).second) << "number twice: " << line;
    numbersOfName[name].push_back(n);
  }
  EXPECT_EQ(longest, 32u);
  EXPECT_EQ(byNumber.at(2231), "ebonbattlestandardofcourage");
  EXPECT_EQ(byNumber.at(2), "resurrectionsignet");

  std::set<std::string> names;
  for (int i = 0; i < NameToNumber.Count(); ++i) {
    const std::string& line = NameToNumber[i];
    if (i > 0) {
      EXPECT_LT(NameToNumber[i - 1], line);
    }
    auto semi = line.find(';');
    ASSERT_NE(semi, std::string::npos) << line;
    std::string name = line.substr(0, semi), number = line.substr(semi + 1);
    EXPECT_TRUE(OnlyLetters(name)) << line;
    EXPECT_TRUE(IsNumber(number)) << line;
    EXPECT_TRUE(names.insert(name).second) << "name twice: " << line;
    // Each line has its counterpart, and a name of two numbers gets the higher one.
    auto it = numbersOfName.find(name);
    ASSERT_NE(it, numbersOfName.end()) << line;
    EXPECT_EQ(std::stoi(number), *std::max_element(it->second.begin(), it->second.end()));
  }
  EXPECT_EQ(names.size(), numbersOfName.size());

  std::map<std::string, std::vector<int>> twice;
  for (const auto& [name, numbers] : numbersOfName)
    if (numbers.size() > 1) twice[name] = numbers;
  const std::map<std::string, std::vector<int>> expected = {
      {"shadowsanctuary", {1948, 2091}},    {"ethernightmare", {1949, 2092}},
      {"signetofcorruption", {1950, 2093}}, {"elementallord", {1951, 2094}},
      {"selflessspirit", {1952, 2095}},     {"tripleshot", {1953, 2096}},
      {"saveyourselves", {1954, 2097}},     {"auraofholymight", {1955, 2098}},
      {"spearoffury", {1957, 2099}},        {"summonspirits", {2051, 2100}},
  };
  EXPECT_EQ(twice, expected);
}

// Keys carry their ';', so pain; can only match the line for pain and never painfulbond, while
// painfulbon; and a key without ';' find nothing. Matching is also case-sensitive, so Pain; gives
// 0.
TEST_F(SkillNamesTest, LookupsFindFirstLastAndInnerLinesAndOnlyWholeKeys) {
  struct NameCase {
    std::string key;
    std::int32_t id;
  } names[] = {
      {"accumulatedpain;", 1052},
      {"zojunsshot;", 1192},
      {"pain;", 1247},
      {"painfulbond;", 1237},
      {"shadowsanctuary;", 2091},
      {"resurrectionsignet;", 2},
      {"aaa;", 0},
      {"paim;", 0},
      {"zzz;", 0},
      {"Pain;", 0},
      {"pain", 0},
      {"", 0},
      {";", 0},
      {"painfulbon;", 0},
      {"accumulatedpain;1052", 0},
  };
  for (const auto& c : names) EXPECT_EQ(SkillIdFromName(c.key), c.id) << c.key;

  // 1018; sorts before 101; because '8' is below ';'. A search that compared only the digits 101
  // could therefore stop at the wrong line, which is why both numbers are checked.
  struct NumberCase {
    std::int32_t id;
    std::string name;
  } numbers[] = {
      {100, "soulbarbs"},
      {9, "mantraoflightning"},
      {101, "barbs"},
      {1018, "criticaleye"},
      {1948, "shadowsanctuary"},
      {2091, "shadowsanctuary"},
      {2, "resurrectionsignet"},
      {0, ""},
      {-5, ""},
      {5000, ""},
      {12, ""},
  };
  for (const auto& c : numbers) EXPECT_EQ(SkillNameFromId(c.id), c.name) << c.id;

  // 4 has no line, so the value keeps its old contents. On a hit, only the part after ';' is
  // written.
  std::string value = "unchanged";
  EXPECT_FALSE(SearchNumberTable("4;", value));
  EXPECT_EQ(value, "unchanged");
  EXPECT_TRUE(SearchNumberTable("101;", value));
  EXPECT_EQ(value, "barbs");
  EXPECT_TRUE(SearchNameTable("barbs;", value));
  EXPECT_EQ(value, "101");
}

TEST_F(SkillNamesTest, EveryLineOfBothTablesIsFound) {
  for (int i = 0; i < NumberToName.Count(); ++i) {
    const std::string& line = NumberToName[i];
    auto semi = line.find(';');
    EXPECT_EQ(SkillNameFromId(std::stoi(line.substr(0, semi))), line.substr(semi + 1)) << line;
  }
  for (int i = 0; i < NameToNumber.Count(); ++i) {
    const std::string& line = NameToNumber[i];
    auto semi = line.find(';');
    EXPECT_EQ(SkillIdFromName(line.substr(0, semi + 1)), std::stoi(line.substr(semi + 1))) << line;
  }
}

// Here the number table has two lines and the name table has none. The 300-byte value comes back
// cut to 255 bytes, and a number missing from a two-line table still gives "".
TEST(SkillNameSearchTest, TablesOfFewLinesAndValuesLongerThan255Bytes) {
  InitTeamBuildFile();
  const std::string longName(300, 'q');
  static std::string number, name;
  number = "1;a\r\n2;" + longName + "\r\n";
  name = "";
  RegisterResource("1", "TXT", number);
  RegisterResource("2", "TXT", name);
  InitSkillNameTables();
  EXPECT_EQ(SkillNameFromId(2), std::string(255, 'q'));
  EXPECT_EQ(SkillNameFromId(1), "a");
  EXPECT_EQ(SkillNameFromId(3), "");
  EXPECT_EQ(SkillIdFromName("a;"), 0); // an empty table has no line
  // A value that is no integer gives 0.
  name = "a;x\r\nb;2\r\nc;\r\n";
  RegisterResource("2", "TXT", name);
  InitSkillNameTables();
  EXPECT_EQ(SkillIdFromName("a;"), 0);
  EXPECT_EQ(SkillIdFromName("b;"), 2);
  // A key whose value is empty also gives 0.
  EXPECT_EQ(SkillIdFromName("c;"), 0);
  // Back to the compiled-in tables for the tests that follow.
  InitTeamBuildFile();
  InitSkillNameTables();
  EXPECT_EQ(SkillIdFromName("pain;"), 1247);
}

} // namespace
