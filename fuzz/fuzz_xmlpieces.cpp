// The XML scanner on any bytes: read in pieces of any size, and under any content limit, it
// gives the parts and the error of one whole piece, the contents cut to the limit. The first
// two bytes choose the piece size and the limit; the rest is the document. A document in UTF-16
// is read in UTF-16 throughout, or refused at its declaration.
#include "platform/rtl/xmlparser.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct TScanned {
  std::vector<std::string> Parts;
  std::string Error;
  std::string Declared; // the encoding its XML declaration names
};

// Every part and the error; each content cut to CutTo bytes.
TScanned Scan(std::string_view Document, std::size_t Piece, std::size_t Limit, std::size_t CutTo) {
  TXmlParser parser;
  parser.SetPieceSize(Piece);
  parser.SetContentLimit(Limit);
  parser.LoadFromBuffer(Document);
  TScanned s;
  try {
    while (parser.Scan()) {
      std::string p = std::to_string(int(parser.CurPartType())) + '\0' + parser.CurName() + '\0' +
                      parser.CurContent().substr(0, CutTo) + '\0' +
                      std::to_string(parser.CurLine());
      for (const auto& a : parser.CurAttributes())
        p += '\0' + a.Name + '\0' + a.Value + '\0' + std::to_string(a.Line);
      s.Parts.push_back(std::move(p));
      if (parser.CurPartType() == ptXmlProlog) s.Declared = parser.CurAttr("encoding");
    }
  } catch (const EXmlError& e) {
    s.Error = e.Message();
  }
  return s;
}

// The document's code units, told by a byte-order mark or a zero byte among the first two:
// two bytes in UTF-16, whose first is the low one little-endian; else one byte.
struct TUnits {
  std::size_t Bytes = 1;
  std::size_t Low = 0;
};

TUnits UnitsOf(std::string_view Document) {
  if (Document.size() < 2) return {};
  const auto b0 = static_cast<unsigned char>(Document[0]);
  const auto b1 = static_cast<unsigned char>(Document[1]);
  if ((b0 == 0xFE && b1 == 0xFF) || b0 == 0) return {2, 1};
  if ((b0 == 0xFF && b1 == 0xFE) || b1 == 0) return {2, 0};
  return {};
}

// The longest line in bytes, its line end included, in the code units of the document: in
// UTF-16 "0A 00" is a line feed little-endian, "00 0A" big-endian. A line ends after an LF, or
// after a CR whose next unit is no LF.
std::size_t LongestLine(std::string_view Document) {
  const TUnits units = UnitsOf(Document);
  const std::size_t unit = units.Bytes, low = units.Low;
  const auto is = [&](std::size_t At, char C) {
    return Document[At + low] == C && (unit == 1 || Document[At + 1 - low] == 0);
  };
  std::size_t longest = 0, start = 0;
  for (std::size_t at = 0; at + unit <= Document.size(); at += unit) {
    const std::size_t next = at + unit;
    const bool lineEnd =
        is(at, '\n') || (is(at, '\r') && (next + unit > Document.size() || !is(next, '\n')));
    if (!lineEnd) continue;
    longest = std::max(longest, next - start);
    start = next;
  }
  return std::max(longest, Document.size() - start);
}

// Pieces that hold every line read as one piece. Shorter ones may cut a malformed document
// where expat reads differently (a text that runs into "]]>", a word or a quoted literal
// after the root element): a fault is then found too, after the same parts but the last.
bool Same(const TScanned& Pieces, const TScanned& Whole, bool HoldLines) {
  if (Pieces.Parts == Whole.Parts && Pieces.Error == Whole.Error) return true;
  if (HoldLines || Whole.Error.empty() || Pieces.Error.empty()) return false;
  const std::size_t shared = std::min(Pieces.Parts.size(), Whole.Parts.size());
  const std::size_t compared = shared == 0 ? 0 : shared - 1;
  return std::max(Pieces.Parts.size(), Whole.Parts.size()) <= shared + 1 &&
         std::equal(Pieces.Parts.begin(), Pieces.Parts.begin() + long(compared),
                    Whole.Parts.begin());
}

bool SameAsciiLetters(std::string_view A, std::string_view B) {
  return std::equal(A.begin(), A.end(), B.begin(), B.end(), [](char a, char b) {
    return (a >= 'a' && a <= 'z' ? char(a - 32) : a) == (b >= 'a' && b <= 'z' ? char(b - 32) : b);
  });
}

// Expat reads a UTF-16 document in UTF-16 to its end; one that declares another encoding, of
// one byte a character or unknown, gives its declaration alone and is refused for it.
bool ReadInItsOwnUnits(std::string_view Document, const TScanned& Whole) {
  if (UnitsOf(Document).Bytes == 1 || Whole.Declared.empty()) return true;
  for (std::string_view utf16 : {"UTF-16", "UTF-16LE", "UTF-16BE"})
    if (SameAsciiLetters(Whole.Declared, utf16)) return true;
  const std::string_view error = Whole.Error;
  return Whole.Parts.size() == 1 &&
         (error.ends_with(": encoding specified in XML declaration is incorrect") ||
          error.ends_with(": unknown encoding"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  if (Size < 2) return 0;
  const std::size_t piece = std::size_t(Data[0]) + 1;
  const std::size_t limit = Data[1];
  const std::string_view document(reinterpret_cast<const char*>(Data + 2), Size - 2);
  const bool holdLines = piece >= LongestLine(document);
  const std::size_t all = std::size_t(-1);
  const TScanned whole = Scan(document, document.size() + 1, all, all);
  if (!ReadInItsOwnUnits(document, whole)) std::abort();
  if (!Same(Scan(document, piece, all, all), whole, holdLines)) std::abort();
  // Under a limit every content is the start of the unlimited one.
  if (!Same(Scan(document, piece, limit, all), Scan(document, document.size() + 1, all, limit),
            holdLines))
    std::abort();
  return 0;
}
