#include "platform/rtl/sysutils.h"

#include <gtest/gtest.h>

namespace {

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

} // namespace
