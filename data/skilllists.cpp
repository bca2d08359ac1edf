// The skill lists of the chooser: filtered items of the skill table.
#include "data/teambuildfile.h"

#include "platform/rtl/cp1252.h"

#include <charconv>

namespace {
// Keeps the number clear of whatever the name ends in, so that it reads back alone.
constexpr std::string_view ItemGap = "                                                            ";
static_assert(ItemGap.size() == 60);
} // namespace

void FillSkillList(std::int32_t Profession, std::int32_t Attribute, std::uint8_t Campaign,
                   TStrings& List) {
  std::string item;
  for (std::int32_t n = 1; n < SkillTableSize; ++n) {
    const TSkillDataLite& e = SkillData[std::size_t(n)];
    if (e.Id != n) continue;
    if (Attribute != AnyFilter && e.Attribute != Attribute) continue;
    if (Profession != AnyFilter && e.Profession != Profession) continue;
    if (Campaign != AnyFilter && (e.Campaign != Campaign || !e.PvEOnly)) continue;
    item.clear();
    AppendCP1252ToUTF8(item, e.Name);
    item += ItemGap;
    char digits[12];
    auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    item.append(digits, end);
    List.Add(item);
  }
}

std::int32_t SkillNumberFromItem(std::string_view Item) {
  // Suffixes of growing length, each read as an integer that blanks may precede; the longest
  // that reads is the number.
  std::int32_t number = 0;
  for (std::size_t length = 1; length <= Item.size(); ++length) {
    std::int32_t value;
    if (!TryStrToInt(Item.substr(Item.size() - length), value)) break;
    number = value;
  }
  return number;
}
