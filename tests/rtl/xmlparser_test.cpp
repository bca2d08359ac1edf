#include "platform/rtl/xmlparser.h"

#include "heapgauge.h"
#include "largefile.h"
#include "tempfolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace fs = std::filesystem;

namespace {

struct Part {
  TPartType kind;
  std::string name;
  std::string content;
  bool operator==(const Part&) const = default;
};

void PrintTo(const Part& p, std::ostream* os) {
  *os << "{" << int(p.kind) << ", \"" << p.name << "\", \"" << p.content << "\"}";
}

std::vector<Part> Parts(TXmlParser& parser) {
  std::vector<Part> parts;
  while (parser.Scan())
    parts.push_back({parser.CurPartType(), parser.CurName(), parser.CurContent()});
  return parts;
}

std::vector<Part> Parts(std::string_view document) {
  TXmlParser parser;
  parser.LoadFromBuffer(document);
  return Parts(parser);
}

// The message of the EXmlError that scanning raises, empty when none is raised.
std::string ScanError(TXmlParser& parser) {
  try {
    while (parser.Scan()) {
    }
  } catch (const EXmlError& e) {
    return e.Message();
  }
  return {};
}

std::string ScanError(std::string_view document) {
  TXmlParser parser;
  parser.LoadFromBuffer(document);
  return ScanError(parser);
}

TEST(XmlParserTest, DeliversEveryKindOfPartInOrderWithItsName) {
  const char* doc = "<?xml version=\"1.0\"?>\r\n"
                    "<!DOCTYPE gwteambuild [<!ENTITY e \"x\">]>\r\n"
                    "<?app some data?>\r\n"
                    "<gwteambuild version=\"1.1\">\r\n"
                    "  <!-- note -->\r\n"
                    "  <skill />after empty\r\n"
                    "  <skill>name</skill>after end<!--c-->after comment\r\n"
                    "  <skill><![CDATA[ <raw> &amp; ]]></skill>\r\n"
                    "  <?pi?>after pi\r\n"
                    "</gwteambuild>\r\n";
  std::vector<Part> expected = {
      {ptXmlProlog, "xml", ""},
      {ptDtdc, "gwteambuild", ""},
      {ptPI, "app", "some data"},
      {ptStartTag, "gwteambuild", ""},
      {ptComment, "gwteambuild", " note "},
      {ptEmptyTag, "skill", ""},
      {ptContent, "skill", "after empty"},
      {ptStartTag, "skill", ""},
      {ptContent, "skill", "name"},
      {ptEndTag, "skill", ""},
      {ptContent, "skill", "after end"},
      {ptComment, "skill", "c"},
      {ptContent, "skill", "after comment"}, // a comment leaves the name unchanged
      {ptStartTag, "skill", ""},
      {ptCData, "skill", " <raw> &amp; "},
      {ptEndTag, "skill", ""},
      {ptPI, "pi", ""},
      {ptContent, "pi", "after pi"},
      {ptEndTag, "gwteambuild", ""},
  };
  EXPECT_EQ(Parts(doc), expected);
}

TEST(XmlParserTest, TextIsNormalisedAfterReferencesAndEmptyTextIsNotDelivered) {
  struct Case {
    std::string_view body;
    std::vector<std::string> texts;
  } cases[] = {
      {"  a \t\r\n  b  ", {"a b"}},
      {"\r\n  \t\r\n", {}},
      {"&amp;&#65;&#x42;&lt;&gt;&quot;&apos;", {"&AB<>\"'"}},
      {"&#32;x&#9;&#13;&#10;y&#32;", {"x y"}},
      {"&#32;&#9;", {}},
      {"&e;", {"entity text"}},
      {"<x/>  <y></y>", {}},
      {"Stärke", {"Stärke"}},
      {"<![CDATA[]]>", {""}}, // an empty CDATA section is still a part
      {"<![CDATA[ a\tb ]]>", {" a\tb "}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.body));
    std::string doc =
        "<!DOCTYPE r [<!ENTITY e \"  entity   text \">]><r>" + std::string(c.body) + "</r>";
    std::vector<std::string> texts;
    for (const auto& p : Parts(doc))
      if (p.kind == ptContent || p.kind == ptCData) texts.push_back(p.content);
    EXPECT_EQ(texts, c.texts);
  }
}

TEST(XmlParserTest, AttributesHaveReferencesReplacedAndNothingTrimmed) {
  TXmlParser parser;
  parser.LoadFromBuffer("<!DOCTYPE r [<!ENTITY e \"Monk\">]>"
                        "<r primary=\" Ranger \" secondary='&e;&amp;&#x4D;' empty=\"\" />");
  ASSERT_TRUE(parser.Scan());
  ASSERT_TRUE(parser.Scan());
  ASSERT_EQ(parser.CurPartType(), ptEmptyTag);
  EXPECT_EQ(parser.CurAttr("primary"), " Ranger ");
  EXPECT_EQ(parser.CurAttr("secondary"), "Monk&M");
  EXPECT_EQ(parser.CurAttr("empty"), "");
  EXPECT_EQ(parser.CurAttr("Primary"), ""); // names match exactly
  EXPECT_EQ(parser.CurAttr("blanked"), "");
  EXPECT_FALSE(parser.Scan());
  EXPECT_EQ(parser.CurPartType(), ptNone);
}

TEST(XmlParserTest, ReadsTheDeclaredEncodingsAndDeliversUtf8) {
  struct Case {
    std::string encoding;
    std::string text;    // the document's bytes
    std::string content; // UTF-8
  } cases[] = {
      {"UTF-8", "St\xC3\xA4rke", "St\xC3\xA4rke"},
      {"utf-8", "\xE2\x82\xAC", "\xE2\x82\xAC"},
      {"US-ASCII", "plain", "plain"},
      {"ASCII", "plain", "plain"}, // what the team-build writer declares
      {"ISO-8859-1", "St\xE4rke \x80", "St\xC3\xA4rke \xC2\x80"},
      {"Windows-1252", "St\xE4rke \x80\x9F\x81", "St\xC3\xA4rke \xE2\x82\xAC\xC5\xB8\xC2\x81"},
      {"cp1252", "\x99", "\xE2\x84\xA2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.encoding);
    auto parts = Parts("<?xml version=\"1.0\" encoding=\"" + c.encoding + "\"?><skill a=\"" +
                       c.text + "\">" + c.text + "</skill>");
    ASSERT_EQ(parts.size(), 4u);
    EXPECT_EQ(parts[2].content, c.content);
    TXmlParser parser;
    parser.LoadFromBuffer("<?xml version=\"1.0\" encoding=\"" + c.encoding + "\"?><r a=\"" +
                          c.text + "\"/>");
    parser.Scan();
    parser.Scan();
    EXPECT_EQ(parser.CurAttr("a"), c.content);
  }
  // A byte that the declared encoding does not have, and an encoding nobody knows, are errors.
  EXPECT_NE(ScanError("<?xml version=\"1.0\" encoding=\"ASCII\"?><r>\xE4</r>"), "");
  EXPECT_NE(ScanError("<?xml version=\"1.0\" encoding=\"UTF-8\"?><r>\xE4</r>"), "");
  EXPECT_NE(ScanError("<?xml version=\"1.0\" encoding=\"KOI8-R\"?><r/>"), "");
}

TEST(XmlParserTest, AttributesComeOnlyAsWrittenNeverFromDtdDefaults) {
  TXmlParser parser;
  parser.LoadFromBuffer("<!DOCTYPE r [<!ATTLIST classsetup blanked CDATA \"true\" primary CDATA "
                        "#FIXED \"monk\" secondary CDATA \"x\">]>"
                        "<r><classsetup primary=\"monk\"/><classsetup secondary=\"y\"/></r>");
  std::vector<std::vector<std::string>> names;
  while (parser.Scan())
    if (parser.CurPartType() == ptEmptyTag) {
      names.emplace_back();
      for (const auto& a : parser.CurAttributes()) names.back().push_back(a.Name + "=" + a.Value);
      EXPECT_EQ(parser.CurAttr("blanked"), "");
    }
  EXPECT_EQ(names, (std::vector<std::vector<std::string>>{{"primary=monk"}, {"secondary=y"}}));
}

TEST(XmlParserTest, AnEntityThatHoldsMarkupIsRefused) {
  // Tags from an entity's text would come without their own bytes, so "<skill/>" could not be
  // told from "<skill></skill>"; such a document is refused where the entity is declared.
  for (std::string value : {"<skill/>", "&#60;skill/>", "a<b>c</b>"}) {
    SCOPED_TRACE(value);
    std::string error = ScanError("<!DOCTYPE r [\n<!ENTITY plain \"text\">\n<!ENTITY e \"" + value +
                                  "\">]>\n<r>&e;</r>");
    EXPECT_EQ(error, "Invalid XML, line 3: entity \"e\" holds markup, which is not read");
  }
  // The entity's name is the document's: the message quotes only its start.
  const std::string name(100000, 'n');
  EXPECT_EQ(ScanError("<!DOCTYPE r [<!ENTITY " + name + " \"<x/>\">]><r/>"),
            "Invalid XML, line 1: entity \"" + name.substr(0, 60) +
                "\u2026\" holds markup, which is not read");
  // Text, references included, is read as before.
  auto parts = Parts("<!DOCTYPE r [<!ENTITY e \"a &#38;amp; b\">]><r>&e;</r>");
  ASSERT_EQ(parts.size(), 4u);
  EXPECT_EQ(parts[2].content, "a & b");
}

TEST(XmlParserTest, ADocumentWithoutElementsHasNoTagsAndNoFault) {
  const char* documents[] = {
      "",
      "  \r\n\t",
      "<?xml version=\"1.0\" encoding=\"ASCII\"?>\r\n",
      "<!-- only a comment -->",
      "<?xml version=\"1.0\"?><?app data?><!-- c --><!DOCTYPE gwteambuild>\r\n",
  };
  for (const char* document : documents) {
    SCOPED_TRACE(document);
    EXPECT_EQ(ScanError(document), "");
    for (const auto& part : Parts(document)) EXPECT_LT(part.kind, ptStartTag);
  }
  // A document that is cut off is still a fault, with or without an element.
  EXPECT_EQ(ScanError("<?xml version=\"1.0\"?><!-- cut"), "Invalid XML, line 1: unclosed token");
  EXPECT_EQ(ScanError("<gwteambuild>"), "Invalid XML, line 1: no element found");
}

TEST(XmlParserTest, EachAttributeKnowsTheLineOfItsName) {
  TXmlParser parser;
  parser.LoadFromBuffer("<?xml version=\"1.0\"?>\n"
                        "<r one=\"1\"\r\n"
                        "   two = 'a\nb>c=\"'\n"
                        "   three=\"&#10;\"\r"
                        "\r\n"
                        "four=\"4\"><x/></r>");
  ASSERT_TRUE(parser.Scan());
  ASSERT_TRUE(parser.Scan());
  EXPECT_EQ(parser.CurLine(), 2);
  std::vector<std::pair<std::string, int>> lines;
  for (const auto& a : parser.CurAttributes()) lines.emplace_back(a.Name, a.Line);
  EXPECT_EQ(lines, (std::vector<std::pair<std::string, int>>{
                       {"one", 2}, {"two", 3}, {"three", 5}, {"four", 7}}));
  EXPECT_EQ(parser.CurAttr("two"), "a b>c=\""); // a line break in a value reads as a blank
  ASSERT_TRUE(parser.Scan());
  EXPECT_EQ(parser.CurLine(), 7);
}

class XmlFileTest : public TempFolderTest {};

TEST_F(XmlFileTest, NeverLoadsExternalEntitiesOrDtds) {
  std::string secret = Write("secret.txt", "LEAKED");
  std::string dtd = Write("build.dtd", "<!ENTITY inner \"LEAKED\">");
  // An external general entity: referring to it is an error, its file is never read.
  TXmlParser parser;
  parser.LoadFromBuffer("<!DOCTYPE r [<!ENTITY x SYSTEM \"" + secret + "\">]><r>a&x;</r>");
  std::string error = ScanError(parser);
  EXPECT_NE(error.find("external entity"), std::string::npos) << error;
  // An external DTD is not read: its entities stay unknown, and no text carries its content.
  parser.LoadFromBuffer("<!DOCTYPE r SYSTEM \"" + dtd + "\"><r a=\"v\">&inner;</r>");
  std::string contents;
  try {
    while (parser.Scan()) contents += parser.CurContent();
  } catch (const EXmlError&) {
  }
  EXPECT_EQ(contents.find("LEAKED"), std::string::npos);
  // Nor is an external parameter entity.
  parser.LoadFromBuffer("<!DOCTYPE r [<!ENTITY % p SYSTEM \"" + dtd + "\"> %p;]><r>&inner;</r>");
  contents.clear();
  try {
    while (parser.Scan()) contents += parser.CurContent();
  } catch (const EXmlError&) {
  }
  EXPECT_EQ(contents.find("LEAKED"), std::string::npos);
}

TEST(XmlParserTest, EntityExpansionBombFailsWithAnError) {
  // Ten levels of ten references: 10^10 copies of "lol" if it were expanded.
  std::string doc = "<!DOCTYPE r [<!ENTITY l0 \"lol\">";
  for (int i = 1; i <= 10; ++i) {
    doc += "<!ENTITY l" + std::to_string(i) + " \"";
    for (int j = 0; j < 10; ++j) doc += "&l" + std::to_string(i - 1) + ";";
    doc += "\">";
  }
  doc += "]><r>&l10;</r>";
  std::string error = ScanError(doc);
  EXPECT_NE(error.find("amplification"), std::string::npos) << error;
  // The same in an attribute value.
  std::string attr = doc.substr(0, doc.find("]>") + 2) + "<r a=\"&l10;\"/>";
  error = ScanError(attr);
  EXPECT_NE(error.find("amplification"), std::string::npos) << error;
}

TEST_F(XmlFileTest, MalformedDocumentRaisesAfterThePartsBeforeTheFaultWithFileAndLine) {
  std::string path =
      Write("bad.gtb", "<gwteambuild>\r\n  <skill>a</skill>\r\n  <skill>b</skil>\r\n");
  TXmlParser parser;
  parser.LoadFromFile(path);
  std::vector<TPartType> kinds;
  try {
    while (parser.Scan()) kinds.push_back(parser.CurPartType());
    FAIL() << "no error raised";
  } catch (const EXmlError& e) {
    EXPECT_EQ(e.Line, 3);
    EXPECT_EQ(e.Message(), "Invalid XML in file \"" + path + "\", line 3: mismatched tag");
  }
  EXPECT_EQ(kinds, (std::vector<TPartType>{ptStartTag, ptStartTag, ptContent, ptEndTag, ptStartTag,
                                           ptContent}));
  // Scanning again starts at the beginning.
  parser.StartScan();
  ASSERT_TRUE(parser.Scan());
  EXPECT_EQ(parser.CurName(), "gwteambuild");
  EXPECT_EQ(parser.CurLine(), 1);

  EXPECT_EQ(ScanError("<r>"), "Invalid XML, line 1: no element found");
  EXPECT_THROW(parser.LoadFromFile((Dir / "none.gtb").string()), EFOpenError);
}

// Everything a scan delivers, one line per part with its attributes and their lines, and the
// error it ends with; text, so that a difference reads plainly.
struct Scanned {
  std::vector<std::string> parts;
  std::string error;
  bool operator==(const Scanned&) const = default;
};

void PrintTo(const Scanned& s, std::ostream* os) {
  for (const auto& p : s.parts) *os << "\n  " << p;
  *os << "\n  error: " << s.error;
}

Scanned ScanAll(TXmlParser& parser) {
  Scanned s;
  try {
    while (parser.Scan()) {
      std::string p = std::to_string(int(parser.CurPartType())) + " " + parser.CurName() + " [" +
                      parser.CurContent() + "] line " + std::to_string(parser.CurLine());
      for (const auto& a : parser.CurAttributes())
        p += " " + a.Name + "=[" + a.Value + "]@" + std::to_string(a.Line);
      s.parts.push_back(std::move(p));
    }
  } catch (const EXmlError& e) {
    s.error = e.Message();
  }
  return s;
}

Scanned ScanInPieces(std::string_view document, std::size_t piece,
                     std::size_t limit = std::size_t(-1)) {
  TXmlParser parser;
  parser.SetPieceSize(piece);
  parser.SetContentLimit(limit);
  parser.LoadFromBuffer(document);
  return ScanAll(parser);
}

// Documents whose every byte may fall at the end of a piece: tags and attributes over several
// lines, CR LF, references, multi-byte characters, CDATA, comments, and faults at the end.
const std::vector<std::pair<std::string, std::string>>& PieceDocuments() {
  static const std::vector<std::pair<std::string, std::string>> documents = {
      {"a team build",
       "<?xml version=\"1.0\" encoding=\"ASCII\"?>\r\n<gwteambuild version=\"1.0\">\r\n"
       "  <gwplayerbuild version=\"1.1\">\r\n    <classsetup primary=\"Monk\"\r\n"
       "      secondary='Ranger' />\r\n    <skillbar>\r\n      <skill />\r\n"
       "      <skill>  Resurrection \r\n\t Signet  </skill>\r\n"
       "      <skill><![CDATA[ barbs ]]></skill>\r\n    </skillbar>\r\n"
       "  </gwplayerbuild>\r\n</gwteambuild>\r\n"},
      {"UTF-8 in names, texts, values and CDATA",
       "<St\xC3\xA4rke \xC3\xA9t\xC3\xA9=\"\xE2\x82\xAC \xF0\x9F\x98\x80\">"
       "\xC3\xA4\xC3\xB6 \xE2\x82\xAC\r\n\xF0\x9F\x98\x80<![CDATA[\xE2\x82\xAC]]]]>"
       "</St\xC3\xA4rke>"},
      {"Windows-1252", "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<r a=\"\x80\xE4\">"
                       "M\xF6nch \x99</r>"},
      {"UTF-16LE",
       std::string("\xFF\xFE<\0r\0 \0a\0=\0'\0\xE4\0'\0>\0x\0 \0 \0y\0<\0/\0r\0>\0", 30)},
      {"UTF-16 told by its zero bytes", std::string("\t\0<\0r\0>\0\n\0x\0<\0/\0r\0>\0", 20)},
      {"references, a DTD, comments and processing instructions",
       "<!DOCTYPE r [\n<!ENTITY e \"  entity \n text \">\n<!-- in the DTD -->\n]>\n"
       "<?app some data?>\n<r x=\"&e;&amp;&#x4D;\n&#10;\">&amp;a&#65;&#x42; &e; <!-- c -->"
       "after\r<?pi data?>\n\n<x/>  </r>\n<!-- after -->\n"},
      {"long runs of blanks and a long text", "<r>" + std::string(300, ' ') + "\r\n\t" +
                                                  std::string(50, 'a') + std::string(80, ' ') +
                                                  std::string(50, 'b') + "\r\n</r>"},
      {"a mismatched tag", "<r>\r\n  <skill>a</skill>\r\n  <skill>b</skil>\r\n</r>"},
      {"cut off inside a tag", "<r>\r\n  <skill>a</skill>\r\n  <skill a=\"1"},
      {"cut off after text", "<r>\r\n  text"},
      {"an undefined entity", "<r>\n  abc &nosuch; def</r>"},
      {"an entity holding markup", "<!DOCTYPE r [\n<!ENTITY e \"<x/>\">]>\n<r>&e;</r>"},
      {"a byte ASCII lacks", "<?xml version=\"1.0\" encoding=\"ASCII\"?>\r\n<r>ab\xE4</r>"},
      {"text after the root", "<r/>\r\nafter"},
      {"no element at all", "<?xml version=\"1.0\"?>\r\n<!-- c -->\r\n<?app?>\r\n  \r\n"},
  };
  return documents;
}

TEST(XmlParserTest, EveryPieceSizeGivesThePartsAndTheErrorOfOneWholePiece) {
  for (const auto& [what, document] : PieceDocuments()) {
    SCOPED_TRACE(what);
    const Scanned whole = ScanInPieces(document, document.size() + 1);
    ASSERT_FALSE(whole.parts.empty() && whole.error.empty() && what != "no element at all");
    for (std::size_t piece = 1; piece <= document.size(); ++piece) {
      SCOPED_TRACE("pieces of " + std::to_string(piece));
      ASSERT_EQ(ScanInPieces(document, piece), whole);
    }
  }
}

// Text with each "\n" written as LineEnd.
std::string WithLineEnds(std::string_view Text, std::string_view LineEnd) {
  std::string out;
  for (char c : Text)
    if (c == '\n')
      out += LineEnd;
    else
      out += c;
  return out;
}

// The bytes of Text in UTF-16 of either byte order, with a byte-order mark when asked, each
// "\n" of Text written as LineEnd.
std::string Utf16(std::u16string_view Text, bool BigEndian, bool Bom, std::u16string_view LineEnd) {
  std::u16string text = Bom ? u"\uFEFF" : u"";
  for (char16_t c : Text)
    if (c == u'\n')
      text += LineEnd;
    else
      text += c;
  std::string bytes;
  for (char16_t c : text) {
    const char high = char(c >> 8), low = char(c & 0xFF);
    bytes += BigEndian ? std::string{high, low} : std::string{low, high};
  }
  return bytes;
}

// The longest line of a document in bytes, its line end included: a line ends after an LF, or
// after a CR whose next code unit is no LF. Units of two bytes are UTF-16 of the given order.
std::size_t LongestLine(std::string_view Document, std::size_t UnitBytes = 1,
                        bool BigEndian = false) {
  const auto unit = [&](std::size_t at) {
    if (UnitBytes == 1) return char16_t(static_cast<unsigned char>(Document[at]));
    const auto first = static_cast<unsigned char>(Document[at]);
    const auto second = static_cast<unsigned char>(Document[at + 1]);
    return BigEndian ? char16_t(first << 8 | second) : char16_t(second << 8 | first);
  };
  std::size_t longest = 0, start = 0;
  for (std::size_t at = 0; at + UnitBytes <= Document.size(); at += UnitBytes) {
    const std::size_t next = at + UnitBytes;
    const char16_t c = unit(at);
    if (c != u'\n' && (c != u'\r' || (next + UnitBytes <= Document.size() && unit(next) == u'\n')))
      continue;
    longest = std::max(longest, next - start);
    start = next;
  }
  return std::max(longest, Document.size() - start);
}

TEST(XmlParserTest, PiecesEndWhereExpatReadsTheSameWhateverFollows) {
  // Some cuts expat does not read alike: a text that runs into "]]>" is refused whole, a word
  // after the root element is taken for a whole one, and after the root a CR at a piece's end
  // and the LF that starts the next are two lines. Pieces end after a line end, an LF or a CR
  // before anything else, so any piece that holds a whole line reads as one piece, whatever
  // ends the lines.
  const std::pair<std::string, std::string> texts[] = {
      {"<r/>\n<!-- c -->\n  word=\"x\"", "line 3: not well-formed (invalid token)"},
      {"<r>\n</r>\n\n\n  <?pi x?>\n \n<a/>", "line 7: junk after document element"},
      {"<r/> <!-- a > b --> \n#name x", "line 2: junk after document element"},
      {"<r/>\n\n\n\n\n\n\n\n\nword\xC4\x8A\x01", "line 10: not well-formed (invalid token)"},
      {"<r>\n  some text\n  and more ]]> text</r>", "line 3: not well-formed (invalid token)"},
      {"<r>\n  <![CDATA[ a ]] b ]]>\n  a]b]]>\n</r>", "line 3: not well-formed (invalid token)"},
  };
  std::vector<std::pair<std::string, std::string>> documents;
  for (const auto& [text, error] : texts)
    for (const std::string_view end : {"\r\n", "\n", "\r"})
      documents.emplace_back(WithLineEnds(text, end), error);
  // CR alone beside CR LF, and a CR before the CR of a pair.
  documents.emplace_back("<r/>\r\n\r\r\n\r\n\rx", "line 6: junk after document element");
  documents.emplace_back("<r/>\r\r\n\r\r\r\nx", "line 6: junk after document element");
  for (const auto& [document, error] : documents) {
    SCOPED_TRACE(::testing::PrintToString(document));
    const Scanned whole = ScanInPieces(document, document.size() + 1);
    ASSERT_EQ(whole.error, "Invalid XML, " + error);
    for (std::size_t piece = LongestLine(document); piece <= document.size(); ++piece)
      ASSERT_EQ(ScanInPieces(document, piece), whole) << "pieces of " << piece;
  }
  // A run of CR-only blank lines longer than a piece: the piece after it once ended inside the
  // word that follows the root, which expat then took for a whole one.
  for (const auto& [what, document] : {
           std::pair{"UTF-8", "<r/>" + std::string(65534, '\r') + "word\xC4\x8A\x01"},
           std::pair{"UTF-16LE", Utf16(u"<r/>" + std::u16string(32767, u'\r') + u"word\u010A\u0001",
                                       false, true, u"\n")},
           std::pair{"UTF-16BE", Utf16(u"<r/>" + std::u16string(32767, u'\r') + u"word\u010A\u0001",
                                       true, false, u"\n")},
       }) {
    SCOPED_TRACE(what);
    ASSERT_GT(document.size(), TXmlParser::DefaultPieceSize) << "not more than one piece";
    const Scanned whole = ScanInPieces(document, document.size() + 1);
    EXPECT_NE(whole.error.find(": not well-formed (invalid token)"), std::string::npos)
        << whole.error;
    EXPECT_EQ(ScanInPieces(document, TXmlParser::DefaultPieceSize), whole);
  }
  EXPECT_EQ(ScanError("<r/>" + std::string(65534, '\r') + "word\xC4\x8A\x01"),
            "Invalid XML, line 65535: not well-formed (invalid token)");
}

TEST(XmlParserTest, PiecesOfUtf16EndAfterAWholeLineFeed) {
  // In UTF-16 the byte 0x0A is half of a line feed ("0A 00" little-endian, "00 0A"
  // big-endian), or half of another character: U+010A is "0A 01" little-endian, U+0A05 is
  // "0A 05" big-endian. A piece that holds a whole line reads as one piece in either order,
  // with a byte-order mark or told by the zero bytes, whatever ends the lines.
  const std::pair<std::u16string, std::string> documents[] = {
      {u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<gwteambuild version=\"1.0\">\n"
       u"  <skill a='\u010A\u0A05'\n     b=\"\u00E4\">  Resurrection \n\t Signet  </skill>\n"
       u"  <skill>\u010A\u0A05\u00E4</skill><![CDATA[ \u0A0A\n ]]>\n</gwteambuild>\n",
       ""},
      {u"<r>\n</r>\n\n\n  <?pi x?>\n \n<a/>", "line 7: junk after document element"},
      {u"<r/>\n<!-- c -->\n  \u010A\u0A05 x\u010A\n", "line 3: junk after document element"},
      {u"<r/>\n  word=\"\u010A\"", "line 2: not well-formed (invalid token)"},
      {u"<r/>\n\n\n\n\n\n\n\n\nword\u010A\u0001", "line 10: not well-formed (invalid token)"},
      {u"<r>\n  some text\n  and more ]]> text</r>", "line 3: not well-formed (invalid token)"},
      {u"<r>\n  <skill>a</skill>\n  <skill>b</skil>\n</r>", "line 3: mismatched tag"},
  };
  for (const auto& [text, error] : documents) {
    for (const bool big : {false, true}) {
      for (const bool bom : {true, false}) {
        for (const std::u16string_view end : {u"\r\n", u"\n", u"\r"}) {
          const std::string document = Utf16(text, big, bom, end);
          SCOPED_TRACE(::testing::PrintToString(document));
          const Scanned whole = ScanInPieces(document, document.size() + 1);
          ASSERT_EQ(whole.error, error.empty() ? "" : "Invalid XML, " + error);
          ASSERT_FALSE(whole.parts.empty());
          for (std::size_t piece = LongestLine(document, 2, big); piece <= document.size(); ++piece)
            ASSERT_EQ(ScanInPieces(document, piece), whole) << "pieces of " << piece;
        }
      }
    }
  }
  // A piece that ended inside the line feed counted a line too many at every end after the
  // root: in pieces of 64 KiB this document's fault is on its last line as in one piece.
  std::u16string lines = u"<r/>";
  for (int i = 0; i < 16381; ++i) lines += u"\n";
  lines += u"x";
  for (const bool big : {false, true}) {
    const std::string document = Utf16(lines, big, true, u"\r\n");
    ASSERT_GE(document.size(), TXmlParser::DefaultPieceSize) << "not one piece";
    EXPECT_EQ(ScanInPieces(document, TXmlParser::DefaultPieceSize).error,
              "Invalid XML, line 16382: junk after document element");
  }
}

TEST(XmlParserTest, EachAttributeOfAUtf16TagKnowsTheLineOfItsNameToo) {
  // The tag's code units are read, not its bytes: U+010A is "0A 01" little-endian, U+0A0D is
  // "0A 0D" big-endian and U+0D0A "0D 0A", none of them a line end.
  const std::u16string text = u"<r\n  a='1'\n\n  b = '2\u010A\u0A0D\u0D0A' c='3'\nd='4'>\n<x/></r>";
  const std::string utf8 =
      "<r\n  a='1'\n\n  b = '2\xC4\x8A\xE0\xA8\x8D\xE0\xB4\x8A' c='3'\nd='4'>\n<x/></r>";
  auto lines = [](std::string_view document) {
    TXmlParser parser;
    parser.LoadFromBuffer(document);
    std::string found;
    if (parser.Scan()) {
      found += "r@" + std::to_string(parser.CurLine());
      for (const auto& a : parser.CurAttributes())
        found += " " + a.Name + "@" + std::to_string(a.Line);
    }
    if (parser.Scan()) found += " x@" + std::to_string(parser.CurLine());
    return found;
  };
  const std::string expected = "r@1 a@2 b@4 c@4 d@5 x@6";
  for (const std::string_view end : {"\r\n", "\n", "\r"}) {
    SCOPED_TRACE(::testing::PrintToString(end));
    EXPECT_EQ(lines(WithLineEnds(utf8, end)), expected);
    const std::u16string end16(end.begin(), end.end());
    for (const bool big : {false, true})
      for (const bool bom : {true, false})
        EXPECT_EQ(lines(Utf16(text, big, bom, end16)), expected) << "big " << big << " bom " << bom;
  }
}

TEST(XmlParserTest, AUtf16DocumentThatDeclaresAOneByteEncodingIsRefused) {
  // Expat would read the rest of it one byte a character, while its pieces are cut on code
  // units of two; it refuses UTF-8 and Latin-1 there, and the encodings it lacks are refused
  // alike.
  const std::string incorrect =
      "Invalid XML, line 1: encoding specified in XML declaration is incorrect";
  const std::pair<std::u16string, std::string> declarations[] = {
      {u"windows-1252", incorrect},
      {u"Windows-1252", incorrect},
      {u"cp1252", incorrect},
      {u"CP1252", incorrect},
      {u"ASCII", incorrect},
      {u"ascii", incorrect},
      {u"UTF-8", incorrect},
      {u"ISO-8859-1", incorrect},
      {u"US-ASCII", incorrect},
      {u"KOI8-R", "Invalid XML, line 1: unknown encoding"},
      {u"UTF-16", ""},
  };
  for (const auto& [encoding, error] : declarations) {
    for (const bool big : {false, true}) {
      for (const bool bom : {true, false}) {
        const std::string document =
            Utf16(u"<?xml version=\"1.0\" encoding=\"" + encoding + u"\"?>\n<r a='\u00E4'>x</r>",
                  big, bom, u"\r\n");
        SCOPED_TRACE(::testing::PrintToString(document));
        const Scanned whole = ScanInPieces(document, document.size() + 1);
        EXPECT_EQ(whole.error, error);
        // A refused one gives its declaration alone, as expat reports it before the refusal.
        EXPECT_EQ(whole.parts.size(), error.empty() ? 4u : 1u);
        for (const std::size_t piece : {std::size_t(1), std::size_t(7)})
          EXPECT_EQ(ScanInPieces(document, piece), whole) << "pieces of " << piece;
      }
    }
  }
  // Declared in UTF-16, followed by 8-bit lines: refused where it is declared, in one piece or
  // in many, where it once gave two different lines far below.
  std::string document =
      Utf16(u"<?xml version=\"1.0\" encoding=\"windows-1252\"?>", false, true, u"\n") +
      "\r\n<r>xy</r>";
  for (int i = 0; i < 40000; ++i) document += "\r\n";
  document += "x";
  EXPECT_EQ(ScanInPieces(document, document.size() + 1).error, incorrect);
  EXPECT_EQ(ScanInPieces(document, TXmlParser::DefaultPieceSize).error, incorrect);
  // In 8 bits the same declarations read.
  EXPECT_EQ(ScanError("<?xml version=\"1.0\" encoding=\"cp1252\"?>\r\n<r>\x80</r>"), "");
}

class XmlPieceFileTest : public TempFolderTest {};

TEST_F(XmlPieceFileTest, AFileReadInPiecesGivesWhatItsBytesGive) {
  for (const auto& [what, document] : PieceDocuments()) {
    SCOPED_TRACE(what);
    const std::string path = Write("doc.xml", document);
    Scanned expected = ScanInPieces(document, document.size() + 1);
    // Errors name the file.
    if (!expected.error.empty())
      expected.error.replace(0, std::string("Invalid XML").size(),
                             "Invalid XML in file \"" + path + "\"");
    for (std::size_t piece : {std::size_t(1), std::size_t(7), TXmlParser::DefaultPieceSize}) {
      SCOPED_TRACE("pieces of " + std::to_string(piece));
      TXmlParser parser;
      parser.SetPieceSize(piece);
      parser.LoadFromFile(path);
      EXPECT_EQ(ScanAll(parser), expected);
      parser.StartScan(); // from the beginning, in the same pieces
      EXPECT_EQ(ScanAll(parser), expected);
    }
  }
}

TEST(XmlParserTest, AContentLimitKeepsTheStartOfEveryContent) {
  const std::string document =
      "<!-- a comment --><?app pi data?><r>  alpha \r\n\t beta  &amp;  gamma\t</r>"
      "<!-- x -->" // after the root, so the texts above end where they should
      ;
  const std::string body = "<r>  alpha \r\n\t beta  &amp;  gamma\t"
                           "<x/>\r\n  \t\r\n<![CDATA[  cdata \t text ]]>"
                           "<y>  </y>s<![CDATA[]]>t</r>";
  for (const std::string& doc : {document, body}) {
    SCOPED_TRACE(doc);
    const Scanned full = ScanInPieces(doc, doc.size());
    for (std::size_t limit : {0, 1, 2, 5, 6, 7, 11, 12, 13, 100}) {
      SCOPED_TRACE("limit " + std::to_string(limit));
      // What the limit should give: every content of the unlimited scan, cut.
      TXmlParser parser;
      parser.LoadFromBuffer(doc);
      Scanned cut;
      while (parser.Scan()) {
        std::string content = parser.CurContent().substr(0, limit);
        cut.parts.push_back(std::to_string(int(parser.CurPartType())) + " " + parser.CurName() +
                            " [" + content + "] line " + std::to_string(parser.CurLine()));
      }
      for (std::size_t piece : {std::size_t(1), std::size_t(3), doc.size()})
        EXPECT_EQ(ScanInPieces(doc, piece, limit), cut) << "pieces of " << piece;
    }
    EXPECT_EQ(ScanInPieces(doc, 1, std::size_t(-1)), full);
  }
}

TEST(XmlParserTest, TwoScansAtOnceKeepToTheirOwnDocuments) {
  // Two parsers read by turns, each in small pieces: neither disturbs the other's parts or
  // the memory counted for it.
  auto document = [](std::string_view what) {
    for (const auto& [name, text] : PieceDocuments())
      if (name == what) return text;
    return std::string();
  };
  const std::string a = document("a team build");
  const std::string b = document("references, a DTD, comments and processing instructions");
  TXmlParser first;
  TXmlParser second;
  first.SetPieceSize(5);
  second.SetPieceSize(3);
  first.LoadFromBuffer(a);
  second.LoadFromBuffer(b);
  Scanned one, two;
  for (bool more = true; more;) {
    more = false;
    if (first.Scan()) {
      one.parts.push_back(first.CurName() + " [" + first.CurContent() + "]");
      more = true;
    }
    if (second.Scan()) {
      two.parts.push_back(second.CurName() + " [" + second.CurContent() + "]");
      more = true;
    }
  }
  auto alone = [](const std::string& doc) {
    TXmlParser parser;
    parser.LoadFromBuffer(doc);
    Scanned s;
    while (parser.Scan()) s.parts.push_back(parser.CurName() + " [" + parser.CurContent() + "]");
    return s;
  };
  EXPECT_EQ(one, alone(a));
  EXPECT_EQ(two, alone(b));
  EXPECT_GT(one.parts.size(), 10u);
}

TEST(XmlParserTest, ADocumentDeclaredAsciiReadsAsUsAscii) {
  // The team-build writer declares "ASCII"; it must read exactly as expat's own US-ASCII,
  // every byte value in a text, a value and a name, with its errors, whether the declaration
  // comes whole in the first piece or byte by byte.
  for (int byte = 0; byte < 256; ++byte) {
    SCOPED_TRACE(byte);
    const std::string c(1, char(byte));
    for (const std::string& body : {"<r>a" + c + "b</r>", "<r a=\"" + c + "\"/>", "<r" + c + "/>",
                                    "<r>&#" + std::to_string(byte) + ";</r>"}) {
      auto read = [&](const std::string& encoding, std::size_t piece) {
        Scanned s =
            ScanInPieces("<?xml version=\"1.0\" encoding=\"" + encoding + "\"?>\n" + body, piece);
        EXPECT_FALSE(s.parts.empty());
        if (!s.parts.empty()) s.parts.front().clear(); // the declaration names its encoding
        return s;
      };
      const Scanned usAscii = read("US-ASCII", TXmlParser::DefaultPieceSize);
      EXPECT_EQ(read("ASCII", TXmlParser::DefaultPieceSize), usAscii);
      EXPECT_EQ(read("ascii", TXmlParser::DefaultPieceSize), usAscii);
      EXPECT_EQ(read("ASCII", 1), usAscii);
    }
  }
  // Declarations that only seem to name ASCII read as expat reads them, which a document
  // given byte by byte shows.
  for (const std::string document : {
           "<?xml version=\"encoding='ASCII'\"?><r>\xC3\xA4</r>",
           "<?xml encoding=\"ASCII\" version=\"1.0\"?><r/>",
           "<?xml version=\"1.0\" encoding=\"ASCII\"\xC3\xA4?><r/>",
           "<?xml version='1.0' encoding='ascii' ?><r>\xC3\xA4</r>",
           "<?xml version=\"1.0\"encoding=\"ASCII\"?><r/>",
           "<?xml encodin\xC3\x8CK>r<?xml version=\"1.0\" encoding=\"ASCII\"?><r/>",
           "<?xmlx version=\"1.0\" encoding=\"ASCII\"?><r>\xC3\xA4</r>",
       }) {
    SCOPED_TRACE(document);
    EXPECT_EQ(ScanInPieces(document, TXmlParser::DefaultPieceSize), ScanInPieces(document, 1));
  }
  // After a byte-order mark the declaration still rules: bytes beyond ASCII are errors.
  EXPECT_EQ(ScanError("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"ASCII\"?>\n<r>\xC3\xA4</r>"),
            "Invalid XML, line 2: not well-formed (invalid token)");
}

TEST_F(XmlPieceFileTest, LargeDocumentsAreReadInBoundedMemory) {
  constexpr std::size_t Large = 30u << 20;
  constexpr std::size_t HeapBound = 1u << 20;
  const std::string words = "word \t\r\n  word\r\n";
  // The text as the limit keeps it: the normalised words, cut.
  std::string keptText;
  while (keptText.size() < 255) keptText += "word ";
  keptText.resize(255);
  struct Case {
    std::string what;
    std::string head, filler, tail;
    std::size_t limit;
    std::vector<std::string> parts; // the first ones, name and content
    std::size_t count;              // how many parts there are besides one per filler
    bool partPerFiller;
  } cases[] = {
      {"blanks between tags, without a limit",
       "<r>",
       "  \t \r\n",
       "<x/></r>",
       std::size_t(-1),
       {"r []", "x []", "r []"},
       3,
       false},
      {"a long text under a limit",
       "<r><skill>",
       words,
       "</skill></r>",
       255,
       {"r []", "skill []", "skill [" + keptText + "]", "skill []"},
       5,
       false},
      {"a long CDATA section under a limit",
       "<r><![CDATA[",
       "x",
       "]]></r>",
       3,
       {"r []", "r [xxx]", "r []"},
       3,
       false},
      {"many elements", "<r>", "<a/>\r\n", "</r>", 255, {"r []", "a []", "a []"}, 2, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = Path("large.xml");
    const std::size_t fillers = WriteRepeated(path, c.head, c.filler, Large, c.tail);
    std::vector<std::string> first;
    std::size_t count = 0;
    const std::size_t growth = PeakHeapGrowth([&] {
      TXmlParser parser;
      parser.SetContentLimit(c.limit);
      parser.LoadFromFile(path);
      while (parser.Scan()) {
        if (first.size() < c.parts.size())
          first.push_back(parser.CurName() + " [" + parser.CurContent() + "]");
        ++count;
      }
    });
    EXPECT_EQ(first, c.parts);
    EXPECT_EQ(count, c.count + (c.partPerFiller ? fillers : 0));
    EXPECT_LT(growth, HeapBound);
    std::filesystem::remove(path);
  }
}

TEST_F(XmlPieceFileTest, WhatExpatCannotHoldWithinTheLimitIsRefusedWithAClearError) {
  const std::size_t huge = TXmlParser::MemoryLimit;
  const std::string reason = "the document needs more than 8 MiB of memory to be read";
  struct Case {
    std::string what;
    std::string head, filler, tail;
  } cases[] = {
      {"an attribute value", "<r>\r\n<skill a=\"", "v", "\"/></r>"},
      {"an attribute name", "<r>\r\n<skill a", "n", "=\"1\"/></r>"},
      {"an element name", "<r>\r\n<skill", "n", "/></r>"},
      {"a comment", "<r>\r\n<!--", "c", "--></r>"},
      {"a processing instruction", "<r>\r\n<?pi ", "p", "?></r>"},
      {"many attributes", "<r>\r\n<skill", " a=\"\"", "/></r>"},
      {"deep nesting", "<r>\r\n", "<skill>", ""},
      {"many names", "<r>\r\n", "", "</r>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string filler = c.filler;
    if (c.what == "many attributes") // names of their own, as duplicates are refused at once
      for (int i = 0; i < 100000; ++i) filler += " a" + std::to_string(i) + "=\"\"";
    if (c.what == "many names") // each name of its own, as expat keeps every name it meets
      for (int i = 0; i < 500000; ++i) filler += "<n" + std::to_string(i) + "/>";
    const std::string path = Path("huge.xml");
    WriteRepeated(path, c.head, filler, huge, c.tail);
    TXmlParser parser;
    parser.LoadFromFile(path);
    ASSERT_TRUE(parser.Scan());
    EXPECT_EQ(parser.CurName(), "r");
    try {
      while (parser.Scan()) {
      }
      ADD_FAILURE() << "no error raised";
    } catch (const EXmlError& e) {
      EXPECT_EQ(e.Reason, reason);
      EXPECT_EQ(e.Message(), "Invalid XML in file \"" + path + "\", line " +
                                 std::to_string(e.Line) + ": " + reason);
      if (c.what != "deep nesting" && c.what != "many names") {
        EXPECT_EQ(e.Line, 2);
      }
    }
    std::filesystem::remove(path);
  }
  // Below the limit a long token is read whole.
  const std::string value(1u << 20, 'v');
  TXmlParser parser;
  parser.LoadFromBuffer("<r a=\"" + value + "\"><!--" + value + "--></r>");
  ASSERT_TRUE(parser.Scan());
  EXPECT_EQ(parser.CurAttr("a"), value);
  ASSERT_TRUE(parser.Scan());
  EXPECT_EQ(parser.CurContent(), value);
}

} // namespace
