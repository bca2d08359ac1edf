/*
 * Checks StrToInt and TryStrToInt on signed 32-bit decimal text. Leading blanks and tabs, one sign
 * and leading zeros are accepted; trailing blanks, other white space, hex prefixes and values past
 * the 32-bit range are refused. TryStrToInt returns false on failure, and StrToInt raises
 * EConvertError quoting at most sixty characters of the text.
 */
#include "platform/rtl/sysutils.h"

#include <gtest/gtest.h>

namespace {

// Leading zeros do not count toward the range: twenty-one digits, all zeros but the final 1, still
// read as -1.
TEST(StrToIntTest, ReadsIntegerTexts) {
  struct Case {
    std::string_view text;
    std::int32_t value;
  } cases[] = {
      {"0", 0},
      {"42", 42},
      {"-1", -1},
      {"+7", 7},
      {"  12", 12},
      {"\t \t3", 3},
      {"007", 7},
      {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},
      {" -00000000000000000001", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    EXPECT_EQ(StrToInt(c.text), c.value);
  }
}

TEST(StrToIntTest, RejectsEverythingElseWithTheTextInTheMessage) {
  for (std::string_view text :
       {"", " ", "-", "+", "12 ", "1 2", "- 1", "1.5", "0x10", "$10", "2147483648", "-2147483649",
        "99999999999999999999", "\n1", "1\r", "12a", "\xEF\xBC\x91"}) {
    SCOPED_TRACE(testing::PrintToString(std::string(text)));
    std::int32_t value = 99;
    EXPECT_FALSE(TryStrToInt(text, value));
    EXPECT_EQ(value, 99); // untouched on failure
    try {
      StrToInt(text);
      FAIL() << "no error raised";
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), "\"" + std::string(text) + "\" is an invalid integer");
    }
  }
}

// A value of any size gives a short message that names its start.
TEST(StrToIntTest, AHugeTextGivesAShortMessageNamingItsStart) {
  std::string digits(1 << 20, '7');
  digits.front() = '1';
  std::string blanks;
  // 2^19 pairs of "9 " make 1 MiB; the first sixty bytes are thirty pairs, ending in a blank.
  for (int i = 0; i < (1 << 19); ++i) blanks += "9 ";
  const std::string Ellipsis = "\xE2\x80\xA6";
  struct Case {
    const std::string& text;
    std::string message;
  } cases[] = {
      {digits, "\"1" + std::string(59, '7') + Ellipsis + "\" is an invalid integer"},
      {blanks, "\"" + blanks.substr(0, 60) + Ellipsis + "\" is an invalid integer"},
  };
  for (const auto& c : cases) {
    try {
      StrToInt(c.text);
      // ADD_FAILURE rather than FAIL, so a case that raises nothing does not end the test before
      // the next case runs.
      ADD_FAILURE() << "no error raised";
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
}

} // namespace
