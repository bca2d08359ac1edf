/*
 * Checks the named-text unit against tables written out here, and checks its lookups by code and
 * its attribute lists by profession. ExpectedTexts flattens the five local tables into full names
 * and values, so those tables must keep the unit's own order. The code tables also drive the
 * lookup tests through ExpectedFor, which gives the empty text for any code a table lacks. The
 * list tests compare ProfessionAttributeList with ListsByProfession, where each list fills
 * elements 1 to 7.
 */
#include "texts/tarvilmobileconstants.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace tmc = tarvilmobileconstants;

namespace {

// A text whose name is given without the "tarvilmobileconstants." prefix; ExpectedTexts adds it.
struct TextCase {
  std::string name; // short name
  std::string value;
};
// A text known by a number; ExpectedTexts builds its name from the code, and ExpectedFor searches
// by it.
struct CodeCase {
  int code;
  std::string value;
};

// The texts as the game's German vocabulary has them, table by table in their order.
const TextCase Messages[] = {
    {"error", "Error 19: Major Problem"},
    {"errornodir", "Der Unterordner „builds“ konnte nicht erstellt werden!"},
    {"errornoiconlib", "Fertigkeitsbilder nicht vorhanden!"},
    {"errornodatabases", "Keine Fertigkeitsdatenbanken vorhanden!"},
    {"mode1", "Vertauschen"},
    {"mode2", "Kopieren"},
    {"mode1hint", "Wähle den Platz aus, mit dem du den markierten Platz tauschen "
                  "möchtest.\r\n\r\nTippe erneut, um die Modi durchzuschalten."},
    {"mode2hint", "Wähle den Platz aus, an den du den markierten Platz kopieren "
                  "möchtest.\r\n\r\nTippe erneut, um zum Auswahl-Modus zurückzukehren."},
    {"modexdelete", "Hier klicken zum Löschen"},
    {"rootdir", "Mein Gerät"},
    {"overwrite", "Möchtest du die Datei überschreiben?\r\n\r\n\r\n\r\n"},
    {"progressloadingicons", "Bilder laden..."},
    {"progressloadingskilldata", "Fertigkeitsdaten laden..."},
    {"progresslinking", "Daten verknüpfen..."},
    {"progresstraining", "Bildzugriff vorbereiten..."},
    {"progresscreating", "Neue Datei erstellen..."},
    {"progressopening", "Datei öffnen..."},
    {"progresswelcome", "Willkommen bei Tarvil mobile!"},
    // The fixed start; one copyright line of the maker's own wording follows (checked below).
    {"loadinginfo",
     "Das Programm wird derzeit geladen.\r\nBitte habe noch ein wenig Geduld.\r\n\r\n"},
    {"quickhelp", "Markiere einen Fertigkeitsplatz durch Antippen. Tippe dann auf „Fertigkeiten“, "
                  "um eine neue Fertigkeit auszuwählen. Tippe nochmal auf den markierten Platz, um "
                  "ihn zu vertauschen oder zu kopieren."},
    {"eliteprefix", "Elite-"},
    {"attribute", "Attr."},
    {"titletrack", "Titel"},
    {"closeprompt", "Möchtest du Tarvil mobile wirklich schließen?\r\n\r\n\r\n\r\n"},
};
// Codes 0 to 4 become the names campaign0 to campaign4.
const CodeCase CampaignMarks[] = {
    {0, "B"}, {1, "P"}, {2, "F"}, {3, "N"}, {4, "E"},
};
// Codes run without gaps from 0 to 32, so this table has 33 entries.
const CodeCase SkillTypes[] = {
    {0, "N/A"},         {1, "Fertigk."},    {2, "Bogenangr."},    {3, "Nahkampfangr."},
    {4, "Axtangr."},    {5, "Leitangr."},   {6, "Begleitangr."},  {7, "Doppelangr."},
    {8, "Hammerangr."}, {9, "Sensenangr."}, {10, "Schwertangr."}, {11, "Tierangr."},
    {12, "Speerangr."}, {13, "Anf.-Ruf"},   {14, "Echo"},         {15, "Form"},
    {16, "Glyphe"},     {17, "Vorb."},      {18, "B.-Rit."},      {19, "N.-Rit."},
    {20, "Schrei"},     {21, "Siegel"},     {22, "Zauber"},       {23, "Verz."},
    {24, "Verhex."},    {25, "Asche"},      {26, "Abwehrz."},     {27, "Waffe"},
    {28, "Brunnen"},    {29, "Haltung"},    {30, "Falle"},        {31, "Fernangr."},
    {32, "E.-V.-Rit."},
};
// Unlike the code tables, these names are used whole.
const TextCase TabCaptions[] = {
    {"selcampaign2", "Factions PvE"},
    {"selcampaign3", "Nightfall PvE"},
    {"selcampaign4", "EotN PvE"},
};
// Codes 26 to 28 have no text, so the lookup must give "" there. Codes run -9 to 25, then 29 to
// 44, then 255: 52 entries in all.
const CodeCase Attributes[] = {
    {-9, "Nornt."},
    {-8, "E.-V.-T."},
    {-7, "Deldri-T."},
    {-6, "Asurat."},
    {-5, "Kurzickt."},
    {-4, "Luxont."},
    {-3, "Lichtbringert."},
    {-2, "Sonnenspeert."},
    {-1, "kein"},
    {0, "SWirkung"},
    {1, "Illu"},
    {2, "Beherrsch"},
    {3, "Inspi"},
    {4, "Blut"},
    {5, "Tod"},
    {6, "SSammlung"},
    {7, "Fluch"},
    {8, "Luft"},
    {9, "Erdm."},
    {10, "Feuer"},
    {11, "Wasser"},
    {12, "ESpeicher"},
    {13, "Heil"},
    {14, "Pein"},
    {15, "Schutz"},
    {16, "GdG"},
    {17, "Stärke"},
    {18, "Axt"},
    {19, "Hammer"},
    {20, "Schwert"},
    {21, "Taktik"},
    {22, "Tier"},
    {23, "FKenntnis"},
    {24, "Überleben"},
    {25, "Treff"},
    {29, "Dolch"},
    {30, "Tödliche"},
    {31, "Schatten"},
    {32, "Zwiesprache"},
    {33, "Wieder"},
    {34, "Kana"},
    {35, "Kritische"},
    {36, "MdH"},
    {37, "Speer"},
    {38, "Befehl"},
    {39, "Moti"},
    {40, "Führung"},
    {41, "Sense"},
    {42, "Wind"},
    {43, "Erdg."},
    {44, "Mystik"},
    {255, "alle"},
};

// The fixed start of loadinginfo, taken from Messages so that both loading-info tests use the same
// value.
std::string LoadingInfoStart() {
  for (const auto& m : Messages)
    if (m.name == "loadinginfo") return m.value;
  return {};
}

// A negative code is spelled with an underscore and its magnitude: -9 gives attrib_9, 24 gives
// attrib24, 255 gives attrib255.
std::string AttributeTextName(int code) {
  return code < 0 ? "attrib_" + std::to_string(-code) : "attrib" + std::to_string(code);
}

// Every text in the unit's order: full name and value.
std::vector<TextCase> ExpectedTexts() {
  std::vector<TextCase> all;
  auto add = [&](const std::string& name, const std::string& value) {
    all.push_back({"tarvilmobileconstants." + name, value});
  };
  for (const auto& m : Messages) add(m.name, m.value);
  for (const auto& c : CampaignMarks) add("campaign" + std::to_string(c.code), c.value);
  for (const auto& t : SkillTypes) add("type" + std::to_string(t.code), t.value);
  for (const auto& t : TabCaptions) add(t.name, t.value);
  for (const auto& a : Attributes) add(AttributeTextName(a.code), a.value);
  return all;
}

TEST(NamedTextsTest, TableHoldsEveryTextInOrderWithItsValue) {
  const auto expected = ExpectedTexts();
  // 117 is 24 messages, 5 campaign marks, 33 skill types, 3 tab captions and 52 attributes.
  // Checking this first makes a local table edited without its count fail here.
  ASSERT_EQ(expected.size(), 117u);
  ASSERT_EQ(tmc::Texts.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(tmc::Texts[i].Name, expected[i].name);
    if (expected[i].name == "tarvilmobileconstants.loadinginfo")
      EXPECT_TRUE(tmc::Texts[i].Value.starts_with(expected[i].value));
    else
      EXPECT_EQ(tmc::Texts[i].Value, expected[i].value);
  }
}

TEST(NamedTextsTest, NamesAreUniqueAndValuesHaveNoOuterBlanks) {
  // The views point into the table's own names. A second equal name makes insert return false.
  std::set<std::string_view> names;
  for (const auto& t : tmc::Texts) {
    SCOPED_TRACE(t.Name);
    EXPECT_TRUE(names.insert(t.Name).second) << "duplicate name";
    // This is an ASSERT because substr below needs the prefix to be there.
    ASSERT_TRUE(t.Name.starts_with("tarvilmobileconstants."));
    auto shortName = t.Name.substr(std::string_view("tarvilmobileconstants.").size());
    EXPECT_FALSE(shortName.empty());
    // Short names may hold only lower-case letters, digits and the underscore, which covers
    // negative codes such as attrib_9.
    EXPECT_EQ(shortName.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_"),
              std::string_view::npos);
    // This is an ASSERT because front and back must not be called on an empty value.
    ASSERT_FALSE(t.Value.empty());
    EXPECT_NE(t.Value.front(), ' ');
    EXPECT_NE(t.Value.back(), ' ');
  }
}

TEST(NamedTextsTest, ConstantsReadByNameAreTheTableEntries) {
  // The table's entries are the constants themselves, not copies that could drift apart.
  EXPECT_EQ(tmc::Texts.front().Value.data(), tmc::error);
  // The same address, not just equal text, shows that the entry views the constant's own storage.
  // The last entry is attrib255 because Attributes ends with code 255.
  EXPECT_EQ(tmc::Texts.back().Value.data(), tmc::attrib255);
  // Bytes spelled out, so that a source file saved in another encoding cannot pass.
  EXPECT_EQ(std::string(tmc::errornodir), "Der Unterordner \xE2\x80\x9E"
                                          "builds\xE2\x80\x9C konnte nicht erstellt werden!");
  // A hex escape takes in every hex digit after it, so literals that go on with a letter from a to
  // f are split in two. Here the next letter is 't', so the escape ends by itself.
  EXPECT_EQ(std::string(tmc::rootdir), "Mein Ger\xC3\xA4t");
  EXPECT_EQ(std::string(tmc::attrib24), "\xC3\x9C"
                                        "berleben");
  // The four CR LF pairs stay after the questions; the boxes show them as empty lines.
  EXPECT_TRUE(std::string_view(tmc::overwrite).ends_with("?\r\n\r\n\r\n\r\n"));
  // The same four CR LF pairs after the close question.
  EXPECT_TRUE(std::string_view(tmc::closeprompt).ends_with("?\r\n\r\n\r\n\r\n"));
  // The elite prefix joins the skill-type name without a blank.
  EXPECT_EQ(tmc::eliteprefix + SkillTypeName(22), "Elite-Zauber");
}

// Whatever follows the fixed start must be one line: no CR or LF, with a year, the © sign and the
// program's name, and no trailing blank.
TEST(NamedTextsTest, LoadingInfoEndsInOneCopyrightLine) {
  std::string_view info = tmc::loadinginfo;
  const std::string start = LoadingInfoStart();
  ASSERT_TRUE(info.starts_with(start));
  auto line = info.substr(start.size());
  EXPECT_FALSE(line.empty());
  EXPECT_EQ(line.find_first_of("\r\n"), std::string_view::npos);
  EXPECT_NE(line.find("2026"), std::string_view::npos);
  EXPECT_NE(line.find("\xC2\xA9"), std::string_view::npos); // ©
  EXPECT_NE(line.find("Tarvil mobile"), std::string_view::npos);
  EXPECT_NE(line.back(), ' ');
}

// A linear search that returns the first match, or "" when no entry has the code. It takes a long
// long, so INT_MIN and INT_MAX go through unchanged.
std::string ExpectedFor(const CodeCase* first, const CodeCase* last, long long code) {
  for (auto it = first; it != last; ++it)
    if (it->code == code) return it->value;
  return {};
}

// Each table's first and last codes, the codes one past them, the gap 26 to 28 in the attributes,
// and both ends of the int range.
TEST(VocabularyTest, BoundariesGiveTheTextOrTheEmptyText) {
  const CodeCase attributes[] = {
      {INT_MIN, ""}, {-10, ""},     {-9, "Nornt."}, {-1, "kein"},  {0, "SWirkung"}, {25, "Treff"},
      {26, ""},      {27, ""},      {28, ""},       {29, "Dolch"}, {44, "Mystik"},  {45, ""},
      {254, ""},     {255, "alle"}, {256, ""},      {INT_MAX, ""},
  };
  // The code is streamed into the message so that a failure names it.
  for (const auto& c : attributes) EXPECT_EQ(AttributeName(c.code), c.value) << c.code;
  const CodeCase skillTypes[] = {{INT_MIN, ""},      {-1, ""}, {0, "N/A"},
                                 {32, "E.-V.-Rit."}, {33, ""}, {INT_MAX, ""}};
  for (const auto& c : skillTypes) EXPECT_EQ(SkillTypeName(c.code), c.value) << c.code;
  const CodeCase campaigns[] = {{INT_MIN, ""}, {-1, ""}, {0, "B"},
                                {4, "E"},      {5, ""},  {INT_MAX, ""}};
  for (const auto& c : campaigns) EXPECT_EQ(CampaignAbbrev(c.code), c.value) << c.code;
}

TEST(VocabularyTest, EveryCodeGivesTheTextOfItsTable) {
  // The range -1000 to 1000 covers every code in the tables apart from 255, which lies inside it,
  // and it covers many unknown codes on both sides.
  for (int code = -1000; code <= 1000; ++code) {
    EXPECT_EQ(AttributeName(code), ExpectedFor(std::begin(Attributes), std::end(Attributes), code))
        << code;
    EXPECT_EQ(SkillTypeName(code), ExpectedFor(std::begin(SkillTypes), std::end(SkillTypes), code))
        << code;
    EXPECT_EQ(CampaignAbbrev(code),
              ExpectedFor(std::begin(CampaignMarks), std::end(CampaignMarks), code))
        << code;
  }
}

// Not among any profession's codes, so a write to element 0 shows up.
constexpr std::int16_t Untouched = 1234;

// Elements 1 to 7 by profession 1 to 10.
const std::map<int, std::array<std::int16_t, 7>> ListsByProfession = {
    {1, {17, 18, 19, 20, 21, -1, 255}}, {2, {23, 22, 25, 24, -1, 255, -1}},
    {3, {16, 13, 14, 15, -1, 255, -1}}, {4, {6, 4, 7, 5, -1, 255, -1}},
    {5, {0, 2, 1, 3, -1, 255, -1}},     {6, {12, 9, 10, 8, 11, -1, 255}},
    {7, {35, 29, 31, 30, -1, 255, -1}}, {8, {36, 34, 33, 32, -1, 255, -1}},
    {9, {40, 38, 39, 37, -1, 255, -1}}, {10, {44, 43, 41, 42, -1, 255, -1}},
};

TEST(ProfessionAttributeListTest, FillsElementsOneToSevenAndNeverElementZero) {
  for (const auto& [profession, elements] : ListsByProfession) {
    SCOPED_TRACE(profession);
    TAttributeList list;
    list.fill(Untouched);
    ProfessionAttributeList(static_cast<std::uint8_t>(profession), list);
    // Element 0 holds Untouched and the rest start at zero. The copy then puts the seven expected
    // codes into elements 1 to 7.
    TAttributeList expected{Untouched};
    std::copy(elements.begin(), elements.end(), expected.begin() + 1);
    EXPECT_EQ(list, expected);
  }
}

TEST(ProfessionAttributeListTest, OtherProfessionsLeaveTheListAsItWas) {
  // Distinct values, so any write or reordering by the call makes the list differ.
  const TAttributeList before = {7, 6, 5, 4, 3, 2, 1, 0};
  // This covers profession 0 and professions 11 to 255, the whole uint8_t range apart from the ten
  // known ones.
  for (int profession = 0; profession <= 255; ++profession) {
    if (ListsByProfession.contains(profession)) continue;
    TAttributeList list = before;
    ProfessionAttributeList(static_cast<std::uint8_t>(profession), list);
    EXPECT_EQ(list, before) << profession;
  }
}

TEST(ProfessionAttributeListTest, EveryNamedAttributeStandsInExactlyOneList) {
  std::map<int, int> seen;
  for (int profession = 1; profession <= 10; ++profession) {
    TAttributeList list{};
    ProfessionAttributeList(static_cast<std::uint8_t>(profession), list);
    // Entries of -1 are counted too but never checked.
    for (int i = 1; i <= 7; ++i) ++seen[list[i]];
  }
  // Each named code from 0 to 44 must appear exactly once across the ten lists, and codes 26 to 28
  // must not appear at all.
  for (int code = 0; code <= 44; ++code)
    EXPECT_EQ(seen[code], AttributeName(code).empty() ? 0 : 1) << code;
  EXPECT_EQ(seen[255], 10); // "alle" once in every list
}

} // namespace
