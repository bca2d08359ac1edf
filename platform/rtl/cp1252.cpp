/*
 * Converts Windows-1252 text to UTF-8: CP1252CodePoint maps each byte to a code point, using the
 * table only for 0x80-0x9F, and AppendCP1252ToUTF8 encodes that code point in one to three bytes.
 */
#include "platform/rtl/cp1252.h"

namespace {

// 0x80 to 0x9F; the unassigned positions keep their own value.
constexpr char16_t HighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98-9F
};

} // namespace

char32_t CP1252CodePoint(unsigned char Byte) {
  return (Byte >= 0x80 && Byte <= 0x9F) ? HighControls[Byte - 0x80] : Byte;
}

void AppendCP1252ToUTF8(std::string& Out, std::string_view S) {
  for (char c : S) {
    char32_t cp = CP1252CodePoint(static_cast<unsigned char>(c));
    if (cp < 0x80) {
      Out += c;
    } else if (cp < 0x800) {
      char b[2] = {char(0xC0 | (cp >> 6)), char(0x80 | (cp & 0x3F))};
      Out.append(b, 2);
    } else {
      char b[3] = {char(0xE0 | (cp >> 12)), char(0x80 | ((cp >> 6) & 0x3F)),
                   char(0x80 | (cp & 0x3F))};
      Out.append(b, 3);
    }
  }
}

std::string CP1252ToUTF8(std::string_view S) {
  std::string out;
  // Each input byte yields at least one output byte, so the input's size is a lower bound.
  out.reserve(S.size());
  AppendCP1252ToUTF8(out, S);
  return out;
}
