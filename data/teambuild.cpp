// The new random team build.
#include "data/teambuildfile.h"

#include "platform/rtl/random.h"

// Random(10) gives 0 to 9, so each Primary is 1 to 10; characters draw in order, one draw each.
void NewTeamBuild(TTeamBuild& Team) {
  for (TCharacterBuild& character : Team) {
    character.Primary = static_cast<std::uint8_t>(Random(10) + 1);
    character.Secondary = 0;
    character.Skills.fill(0);
    character.Skills[7] = ResurrectionSignet;
  }
}
