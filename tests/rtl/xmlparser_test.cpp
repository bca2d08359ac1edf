#include "platform/rtl/xmlparser.h"

#include "tempfolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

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

} // namespace
