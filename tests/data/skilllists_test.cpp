/*
 * Checks how FillSkillList chooses entries of SkillData by profession, attribute and campaign and
 * appends them to a string list, and how SkillNumberFromItem reads the number back out of such an
 * item. The fixture marks the whole table unused and then fills a handful of entries, so each
 * expected list can be traced from the Use calls alone. Each item is the name, the 60 spaces of
 * Gap, and then the number.
 */
#include "data/teambuildfile.h"

#include <gtest/gtest.h>

namespace {

const std::string Gap(60, ' ');

class SkillListTest : public ::testing::Test {
protected:
  void SetUp() override {
    InitTeamBuildFile();
    // Marking every entry unused first means that only the entries set below can appear in a list,
    // whatever SkillData held before.
    for (auto& e : SkillData) e.Id = UnusedSkillId;
    // number, profession, attribute, campaign, PvE-only
    Use(1, 0, -1, 0, false);
    Use(2, 0, -1, 3, true);
    Use(3, 0, -5, 2, true);
    Use(4, 0, -4, 2, true);
    Use(5, 1, 17, 1, false);
    Use(6, 1, -1, 3, false);
    Use(7, 2, 255, 4, true);
    Use(4095, 0, -1, 4, true);
    Use(0, 0, -1, 0, false); // entry 0 is never listed
    // In no use, whatever they hold: 31337, and a number that is not the entry's own.
    SkillData[8] = SkillData[1];
    SkillData[8].Id = UnusedSkillId;
    // Entry 9 holds a live Id, but that Id is 1 and not 9. No expected list contains 9 or a second
    // 1, so an entry is listed only when its Id equals its own index.
    SkillData[9] = SkillData[1];
    SkillData[9].Id = 1;
  }
  void TearDown() override { FinalizeTeamBuildFile(); }

  static void Use(int n, int profession, int attribute, int campaign, bool pve) {
    TSkillDataLite& e = SkillData[std::size_t(n)];
    e.Id = n;
    e.Name = "S" + std::to_string(n);
    e.Profession = profession;
    e.Attribute = attribute;
    e.Campaign = std::uint8_t(campaign);
    e.PvEOnly = pve;
  }
  // Turns each item back into its number, so the cases compare numbers rather than whole item
  // strings.
  static std::vector<int> Numbers(const TStrings& list) {
    std::vector<int> numbers;
    for (int i = 0; i < list.Count(); ++i) numbers.push_back(SkillNumberFromItem(list[i]));
    return numbers;
  }
};

// In these cases 255 lets any value through, as the first case's eight numbers show. A set
// campaign keeps only the PvE-only skills of that campaign, so campaign 0 keeps nothing even
// though skill 1 is of campaign 0.
TEST_F(SkillListTest, FiltersByProfessionAttributeAndPvECampaign) {
  struct Case {
    int profession, attribute, campaign;
    std::vector<int> numbers;
  } cases[] = {
      {255, 255, 255, {1, 2, 3, 4, 5, 6, 7, 4095}},
      {0, -1, 255, {1, 2, 4095}}, // the chooser's first list
      {255, -1, 255, {1, 2, 6, 4095}},
      {255, -5, 255, {3}}, // not -4
      {255, -5, 2, {3}},
      {255, 255, 3, {2}}, // skill 6 is of campaign 3 but not PvE-only
      {255, 255, 4, {7, 4095}},
      {1, 255, 255, {5, 6}},
      {2, 255, 255, {7}},
      {1, 17, 255, {5}},
      {1, 17, 1, {}},
      {10, 255, 255, {}},
      {255, 255, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.profession << ", " << c.attribute << ", " << c.campaign);
    TStringList list;
    FillSkillList(c.profession, c.attribute, std::uint8_t(c.campaign), list);
    EXPECT_EQ(Numbers(list), c.numbers);
  }
}

// Traced: "first" plus one item for campaign 3 (skill 2) plus three items for profession 0 with
// attribute -1 (1, 2, 4095) make five, kept in the order they were added.
TEST_F(SkillListTest, AppendsWithoutClearingAndASortedListPutsItemsInPlace) {
  TStringList list;
  list.Add("first");
  FillSkillList(255, 255, 3, list);
  FillSkillList(0, -1, 255, list);
  ASSERT_EQ(list.Count(), 5);
  EXPECT_EQ(list[0], "first");
  EXPECT_EQ(list[1], "S2" + Gap + "2");
  EXPECT_EQ(list[2], "S1" + Gap + "1");
  EXPECT_EQ(list[3], "S2" + Gap + "2"); // a skill matching both calls stands twice

  SkillData[1].Name = "Zorn";
  SkillData[2].Name = "Axt";
  TStringList sorted;
  sorted.SetSorted(true);
  FillSkillList(0, -1, 255, sorted);
  // In byte order, Axt < S4095 < Zorn, so the sorted list holds 2, 4095, 1.
  EXPECT_EQ(Numbers(sorted), (std::vector<int>{2, 4095, 1}));
}

TEST_F(SkillListTest, ItemIsTheUtf8NameSixtySpacesAndTheNumber) {
  SkillData[5].Name = "\xE4\x80\x81 Kraft";
  SkillData[4095].Name = "";
  TStringList list;
  FillSkillList(1, 17, 255, list);
  FillSkillList(255, 255, 4, list);
  ASSERT_EQ(list.Count(), 3);
  // The stored name's bytes are converted on their way into the item rather than copied as they
  // are, as the expected bytes show.
  EXPECT_EQ(list[0], "\xC3\xA4\xE2\x82\xAC\xC2\x81 Kraft" + Gap + "5");
  // An empty name leaves the item as nothing but Gap and the number.
  EXPECT_EQ(list[2], Gap + "4095");
}

// The names hold digits, signs, blanks, a tab, non-ASCII bytes and numbers too large for an int,
// so only the number after the gap may decide the result.
TEST(SkillNumberFromItemTest, ReadsTheAppendedNumberWhateverTheNameHolds) {
  for (std::string name : {"Heilung", "", " ", "Zorn   ", "Klinge 12", "12", "-", "+", "x-", "\t",
                           "Stufe 2147483647", "99999999999", "\xC3\xA4"}) {
    for (int n : {1, 9, 10, 4095}) {
      SCOPED_TRACE("\"" + name + "\" " + std::to_string(n));
      EXPECT_EQ(SkillNumberFromItem(name + Gap + std::to_string(n)), n);
    }
  }
  // With no appended number the result is 0.
  EXPECT_EQ(SkillNumberFromItem(""), 0);
  EXPECT_EQ(SkillNumberFromItem("no number"), 0);
}

} // namespace
