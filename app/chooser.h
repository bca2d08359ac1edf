// The skill chooser's filters and tab places, without a window.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/rtl/classes.h"
#include "texts/tarvilmobileconstants.h"

// One tab of the common skills: its caption and the filter it lists.
struct TCommonTab {
  std::string_view Caption;
  std::int32_t Profession;
  std::int32_t Attribute;
  std::uint8_t Campaign;
};

// Tab1 to Tab4 of the common skills; Tab5 ("alle") lists all four, appended in this order.
inline constexpr std::array<TCommonTab, 4> CommonTabs = {{
    {tarvilmobileconstants::selcampaign2, 255, -5, 2},
    {tarvilmobileconstants::selcampaign3, 255, 255, 3},
    {tarvilmobileconstants::selcampaign4, 255, 255, 4},
    {tarvilmobileconstants::attrib_1, 0, -1, 255},
}};
inline constexpr int CommonAllTab = 5;
inline constexpr std::string_view CommonAllCaption = tarvilmobileconstants::attrib255;

// Appends to List what tab Tab (1 to 7) lists: for Profession 0 the common skills by the table
// above (tabs 6 and 7 list nothing), for a profession its skills of attribute Attributes[Tab].
void FillChooserTab(std::uint8_t Profession, const TAttributeList& Attributes, int Tab,
                    TStrings& List);

// The left of profession icon p (0 for the common skills), and of the square marking it.
constexpr int ProfessionIconLeft(int Profession) {
  return 19 * Profession;
}
// A tab stands 5 pixels after the one before it.
constexpr int NextTabLeft(int LeftBefore, int WidthBefore) {
  return LeftBefore + WidthBefore + 5;
}
