#include "platform/rtl/cp1252.h"

#include <gtest/gtest.h>

namespace {

TEST(CP1252Test, ConvertsEachRangeOfTheCodePage) {
  struct Case {
    std::string_view in;
    std::string_view out;
  } cases[] = {
      {"", ""},
      {"Heilung 1;\x7F", "Heilung 1;\x7F"},
      {std::string_view("\0", 1), std::string_view("\0", 1)},
      {"\xE4", "\xC3\xA4"},     // ä
      {"\xA0", "\xC2\xA0"},     // no-break space
      {"\xFF", "\xC3\xBF"},     // ÿ
      {"\x80", "\xE2\x82\xAC"}, // euro sign
      {"\x8A", "\xC5\xA0"},     // Š
      {"\x99", "\xE2\x84\xA2"}, // trade mark sign
      {"\x9F", "\xC5\xB8"},     // Ÿ
      {"\x81", "\xC2\x81"},     // unassigned positions keep their value
      {"\x8D\x8F\x90\x9D", "\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},
      {"St\xE4rke \x84x\x93", "St\xC3\xA4rke \xE2\x80\x9Ex\xE2\x80\x9C"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.in)));
    EXPECT_EQ(CP1252ToUTF8(c.in), c.out);
  }
}

TEST(CP1252Test, EveryByteGivesOneCodePointInItsUtf8Form) {
  // The table of code points and the conversion agree for all 256 bytes, and the
  // conversion writes the shortest UTF-8 form.
  for (int b = 0; b < 256; ++b) {
    char32_t cp = CP1252CodePoint(static_cast<unsigned char>(b));
    std::string utf8 = CP1252ToUTF8(std::string(1, char(b)));
    std::size_t length = cp < 0x80 ? 1 : cp < 0x800 ? 2 : 3;
    ASSERT_EQ(utf8.size(), length) << b;
    char32_t decoded =
        length == 1 ? char32_t(utf8[0])
        : length == 2
            ? char32_t(((utf8[0] & 0x1F) << 6) | (utf8[1] & 0x3F))
            : char32_t(((utf8[0] & 0x0F) << 12) | ((utf8[1] & 0x3F) << 6) | (utf8[2] & 0x3F));
    EXPECT_EQ(decoded, cp) << b;
    if (b < 0x80 || b >= 0xA0) {
      EXPECT_EQ(cp, char32_t(b)) << b;
    }
  }
}

TEST(CP1252Test, AppendKeepsWhatIsThere) {
  std::string out = "x";
  AppendCP1252ToUTF8(out, "\xE4");
  EXPECT_EQ(out, "x\xC3\xA4");
}

} // namespace
