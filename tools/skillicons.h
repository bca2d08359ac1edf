// The default icon library: one 24 x 24 icon per skill, drawn from the skill's facts.
#pragma once

#include "skilldb.h"

#include <QImage>

#include <string>

constexpr int IconSize = 24;

// The icon of the empty slot (skill 0).
QImage EmptySlotIcon();
// The icon of a skill: its profession's colour, a mark for its skill type, a gold frame when
// it is elite, and the first letters of its name.
QImage SkillIcon(const TSkillFacts& Skill);

struct TIconLibrary {
  QImage Picture;    // one row of icons, cell k at x = 24k
  std::string Index; // one skill number per line, CR LF, line k naming cell k
};

// Cell 0 is the empty slot, then one cell for every skill of Skills in number order.
TIconLibrary BuildIconLibrary(const TSkillFactsTable& Skills);
