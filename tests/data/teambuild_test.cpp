/*
 * Checks NewTeamBuild, which resets every character to a random primary profession from 1 to 10,
 * no secondary, and skill slots that are all 0 except skill 2 in the last one. The tests seed the
 * shared generator with SetRandSeed so that the draws repeat. They also check that the function
 * takes exactly one Random(10) per character, in order.
 */
#include "data/teambuildfile.h"

#include "platform/rtl/random.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(NewTeamBuildTest, EveryCharacterGetsARandomPrimaryAndTheResurrectionSignetLast) {
  TTeamBuild team;
  // Non-zero values in every field show that each field is overwritten rather than left as it was.
  for (auto& c : team) {
    c.Primary = 0;
    c.Secondary = 7;
    c.Skills = {9, 9, 9, 9, 9, 9, 9, 9};
  }
  std::set<int> seen;
  SetRandSeed(99);
  for (int run = 0; run < 50; ++run) {
    NewTeamBuild(team);
    for (const auto& c : team) {
      EXPECT_GE(c.Primary, 1);
      EXPECT_LE(c.Primary, 10);
      seen.insert(c.Primary);
      EXPECT_EQ(c.Secondary, 0);
      EXPECT_EQ(c.Skills, (std::array<std::int32_t, 8>{0, 0, 0, 0, 0, 0, 0, 2}));
    }
  }
  EXPECT_EQ(seen.size(), 10u); // 400 draws reach every profession
}

TEST(NewTeamBuildTest, SameSeedGivesTheSameProfessionsFromOneDrawPerCharacter) {
  TTeamBuild first, second;
  SetRandSeed(2024);
  NewTeamBuild(first);
  SetRandSeed(2024);
  NewTeamBuild(second);
  EXPECT_EQ(first, second);
  // Exactly eight draws, in character order: the ninth draw is the generator's ninth.
  SetRandSeed(2024);
  for (const auto& c : first) EXPECT_EQ(Random(10) + 1, c.Primary);
  std::int32_t ninth = Random(1000);
  SetRandSeed(2024);
  NewTeamBuild(second);
  EXPECT_EQ(Random(1000), ninth);
}

} // namespace
