/*
 * Turns numeric codes into their short display texts by indexing fixed tables of the unit's text
 * constants, and fills a profession's attribute list from a fixed table of codes. Every lookup
 * goes through At, which gives an empty string for any index outside its table rather than reading
 * past the array. Attribute codes come in two runs with a gap between them, so AttributeName picks
 * a table by range and subtracts that table's first code to get the index.
 */
#include "texts/tarvilmobileconstants.h"

namespace tmc = tarvilmobileconstants;

namespace {

// A code is its position in the table, so inserting or reordering an entry changes the name of
// every later code.
constexpr std::string_view Campaigns[] = {tmc::campaign0, tmc::campaign1, tmc::campaign2,
                                          tmc::campaign3, tmc::campaign4};

constexpr std::string_view SkillTypes[] = {
    tmc::type0,  tmc::type1,  tmc::type2,  tmc::type3,  tmc::type4,  tmc::type5,  tmc::type6,
    tmc::type7,  tmc::type8,  tmc::type9,  tmc::type10, tmc::type11, tmc::type12, tmc::type13,
    tmc::type14, tmc::type15, tmc::type16, tmc::type17, tmc::type18, tmc::type19, tmc::type20,
    tmc::type21, tmc::type22, tmc::type23, tmc::type24, tmc::type25, tmc::type26, tmc::type27,
    tmc::type28, tmc::type29, tmc::type30, tmc::type31, tmc::type32};

// Attribute names in code order: -9 to 25, and 29 to 44; 26 to 28 have none.
constexpr int FirstLowAttribute = -9;
// The index is the code minus FirstLowAttribute: code -9 is index 0, code 0 is index 9, and code
// 25 is index 34, the last of the 35 entries.
constexpr std::string_view LowAttributes[] = {
    tmc::attrib_9, tmc::attrib_8, tmc::attrib_7, tmc::attrib_6, tmc::attrib_5, tmc::attrib_4,
    tmc::attrib_3, tmc::attrib_2, tmc::attrib_1, tmc::attrib0,  tmc::attrib1,  tmc::attrib2,
    tmc::attrib3,  tmc::attrib4,  tmc::attrib5,  tmc::attrib6,  tmc::attrib7,  tmc::attrib8,
    tmc::attrib9,  tmc::attrib10, tmc::attrib11, tmc::attrib12, tmc::attrib13, tmc::attrib14,
    tmc::attrib15, tmc::attrib16, tmc::attrib17, tmc::attrib18, tmc::attrib19, tmc::attrib20,
    tmc::attrib21, tmc::attrib22, tmc::attrib23, tmc::attrib24, tmc::attrib25};
constexpr int FirstHighAttribute = 29;
// Code 29 is index 0 and code 44 is index 15, the last of the 16 entries.
constexpr std::string_view HighAttributes[] = {
    tmc::attrib29, tmc::attrib30, tmc::attrib31, tmc::attrib32, tmc::attrib33, tmc::attrib34,
    tmc::attrib35, tmc::attrib36, tmc::attrib37, tmc::attrib38, tmc::attrib39, tmc::attrib40,
    tmc::attrib41, tmc::attrib42, tmc::attrib43, tmc::attrib44};
// AttributeName tests for this first, because 255 lies in the high range and would otherwise give
// index 226, past the end of HighAttributes.
constexpr int AllAttributes = 255;

// Elements 1 to 7 of each profession's list, professions 1 to 10.
constexpr std::int16_t ProfessionAttributes[10][7] = {
    {17, 18, 19, 20, 21, -1, 255}, // warrior
    {23, 22, 25, 24, -1, 255, -1}, // ranger
    {16, 13, 14, 15, -1, 255, -1}, // monk
    {6, 4, 7, 5, -1, 255, -1},     // necromancer
    {0, 2, 1, 3, -1, 255, -1},     // mesmer
    {12, 9, 10, 8, 11, -1, 255},   // elementalist
    {35, 29, 31, 30, -1, 255, -1}, // assassin
    {36, 34, 33, 32, -1, 255, -1}, // ritualist
    {40, 38, 39, 37, -1, 255, -1}, // paragon
    {44, 43, 41, 42, -1, 255, -1}, // dervish
};

template <std::size_t N> std::string At(const std::string_view (&Names)[N], std::int64_t Index) {
  // The index is taken as a 64-bit signed value, so a negative index is caught here before N is
  // compared as a signed number.
  if (Index < 0 || Index >= static_cast<std::int64_t>(N)) return {};
  return std::string(Names[Index]);
}

} // namespace

std::string CampaignAbbrev(std::int32_t Code) {
  return At(Campaigns, Code);
}

std::string SkillTypeName(std::int32_t Code) {
  return At(SkillTypes, Code);
}

std::string AttributeName(std::int32_t Code) {
  if (Code == AllAttributes) return std::string(tmc::attrib255);
  if (Code >= FirstHighAttribute) return At(HighAttributes, Code - FirstHighAttribute);
  // A code from 26 to 28 lands here: for example, 27 gives index 36, which is past the 35 low
  // entries, so the result is the empty text.
  return At(LowAttributes, Code - FirstLowAttribute);
}

void ProfessionAttributeList(std::uint8_t Profession, TAttributeList& List) {
  // Profession 0 and anything above 10 return at once, leaving every element of List untouched.
  if (Profession < 1 || Profession > 10) return;
  const auto& Codes = ProfessionAttributes[Profession - 1];
  // Row Profession - 1, element i goes to List[i + 1]. For example, profession 4 writes 6, 4, 7,
  // 5, -1, 255 and -1 into elements 1 to 7.
  for (int i = 0; i < 7; ++i) List[i + 1] = Codes[i];
}
