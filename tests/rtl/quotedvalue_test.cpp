/*
 * Checks that QuotedValue wraps a value in double quotes, keeps at most its first sixty characters
 * and appends Ellipsis only when something was cut. A well-formed UTF-8 sequence counts as one
 * character and is never split, while each byte that is not part of a valid sequence counts as one
 * character by itself, so the limit counts characters, not bytes.
 */
#include "platform/rtl/sysutils.h"

#include <gtest/gtest.h>

namespace {

const std::string Ellipsis = "\xE2\x80\xA6";

std::string A(std::size_t Count) {
  return std::string(Count, 'a');
}

// For example, a three-byte sign after 59 letters makes exactly sixty characters in 62 bytes, so
// nothing is cut. After 58 letters, a lone 0xC3 before 'x' is the 59th character and 'x' the 60th,
// so "yz" is cut.
TEST(QuotedValueTest, QuotesTheFirstSixtyCharactersAndMarksACut) {
  struct Case {
    const char* what;
    std::string value;
    std::string quoted;
  } cases[] = {
      {"empty", "", "\"\""},
      {"short", "12 x", "\"12 x\""},
      {"exactly 60", A(60), "\"" + A(60) + "\""},
      {"61", A(61), "\"" + A(60) + Ellipsis + "\""},
      {"two-byte sign as the 60th",
       A(59) + "\xC3\xA4"
               "b",
       "\"" + A(59) + "\xC3\xA4" + Ellipsis + "\""},
      {"two-byte sign as the 61st", A(60) + "\xC3\xA4", "\"" + A(60) + Ellipsis + "\""},
      {"three-byte sign ends it", A(59) + "\xE2\x82\xAC", "\"" + A(59) + "\xE2\x82\xAC\""},
      {"four-byte sign as the 60th",
       A(59) + "\xF0\x9F\x98\x80"
               "x",
       "\"" + A(59) + "\xF0\x9F\x98\x80" + Ellipsis + "\""},
      {"Windows-1252 bytes", std::string(61, '\xE4'),
       "\"" + std::string(60, '\xE4') + Ellipsis + "\""},
      {"lead byte without its follower",
       A(58) + "\xC3"
               "xyz",
       "\"" + A(58) + "\xC3x" + Ellipsis + "\""},
      {"sequence cut short at the end", A(59) + "\xE2\x82",
       "\"" + A(59) + "\xE2" + Ellipsis + "\""},
      {"overlong form", A(59) + "\xC0\x80", "\"" + A(59) + "\xC0" + Ellipsis + "\""},
      {"surrogate", A(58) + "\xED\xA0\x80", "\"" + A(58) + "\xED\xA0" + Ellipsis + "\""},
      {"past U+10FFFF", A(59) + "\xF4\x90\x80\x80", "\"" + A(59) + "\xF4" + Ellipsis + "\""},
      {"stray follower bytes", std::string(61, '\x80'),
       "\"" + std::string(60, '\x80') + Ellipsis + "\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(QuotedValue(c.value), c.quoted);
  }
}

TEST(QuotedValueTest, AValueOfAnySizeGivesAShortQuote) {
  const std::string Huge(1 << 20, '9');
  EXPECT_EQ(QuotedValue(Huge), "\"" + std::string(60, '9') + Ellipsis + "\"");
  // The longest quote: 60 four-byte signs.
  std::string Signs;
  // The largest quote: two quotes, sixty four-byte signs and the three bytes of Ellipsis make 245
  // bytes.
  for (int i = 0; i < 1000; ++i) Signs += "\xF0\x9F\x98\x80";
  EXPECT_EQ(QuotedValue(Signs).size(), 2 + 60 * 4 + Ellipsis.size());
}

} // namespace
