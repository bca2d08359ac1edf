/*
 * Checks IsUTF8, which accepts well-formed UTF-8 even with zero bytes, a leading byte-order mark
 * or noncharacters. It refuses a sequence cut short by the end or by ASCII, a lone continuation
 * byte, overlong forms, surrogates, code points past the last one, and bytes that start no
 * sequence.
 */
#include "platform/rtl/sysutils.h"

#include <gtest/gtest.h>

namespace {

// In the eight-byte cases, seven letters put the two-byte sign across the first word boundary.
// Nineteen letters put the cut-short lead byte at offset 19, in the third word, and the lone byte
// sits at offset 11, in the second.
TEST(IsUTF8Test, TellsWellFormedUtf8FromEverythingElse) {
  struct Case {
    const char* what;
    std::string text;
    bool utf8;
  } cases[] = {
      {"empty", "", true},
      {"ASCII", "Archiv.gtb", true},
      {"a zero byte", std::string("a\0b", 3), true},
      {"two, three and four bytes", "\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80", true},
      {"byte-order mark first",
       "\xEF\xBB\xBF"
       "a",
       true},
      {"last code point", "\xF4\x8F\xBF\xBF", true},
      {"noncharacter", "\xEF\xBF\xBE", true},
      // A Latin-1 system's names: the last byte starts a sequence that never ends.
      {"one byte of two at the end", "Ren\xC3", false},
      {"one byte of three at the end", "Ren\xE9", false},
      {"two bytes of three at the end", "Ren\xE2\x82", false},
      {"one byte of four at the end", "Ren\xF0", false},
      {"three bytes of four at the end", "Ren\xF0\x9F\x98", false},
      {"a lone continuation byte at the end", "Ren\x80", false},
      {"a lead byte before ASCII",
       "k\xE4"
       "der",
       false},
      {"overlong two bytes", "\xC0\x80", false},
      {"overlong three bytes", "\xE0\x80\x80", false},
      {"surrogate", "\xED\xA0\x80", false},
      {"past U+10FFFF", "\xF4\x90\x80\x80", false},
      {"bytes no sequence starts with", "\xF5\x80\x80\x80", false},
      {"0xFF", "a\xFF", false},
      // Long texts are read eight bytes at a time where they are ASCII.
      {"a sign across eight-byte words", "abcdefg\xC3\xA4hijklmnop\xE2\x82\xAC", true},
      {"long, then one byte of three", "Mannschaften-Archiv\xE9", false},
      {"a lone byte inside a long text", "abcdefghijk\x80lmnopqrstuvwxyz", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(IsUTF8(c.text), c.utf8);
  }
}

} // namespace
