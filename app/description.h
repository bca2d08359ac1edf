// The lines that describe a skill under the grid: plain functions that need no window.
#pragma once

#include <string>

#include "data/teambuildfile.h"

// The name, in UTF-8.
std::string SkillTitle(const TSkillDataLite& Skill);
// Elite mark, type, campaign, description text and attribute, in UTF-8.
std::string DescriptionLine(const TSkillDataLite& Skill);
// Sacrifice, regeneration, adrenaline, energy, activation and recharge, each with its label,
// in UTF-8.
std::string CostLine(const TSkillDataLite& Skill);
