#include "platform/rtl/xmlparser.h"

#include "platform/rtl/cp1252.h"

#include <cstring>
#include <memory>

// The setters of expat's entity-expansion protection are declared only with DTD support,
// which Debian's expat is built with.
#define XML_DTD
#include <expat.h>

namespace {

// Entity expansion beyond this many bytes must stay within the amplification factor; a
// team-build file is a few kilobytes, so only a hostile document comes near it.
constexpr unsigned long long ExpansionThreshold = 1 << 20;
constexpr float MaximumAmplification = 100.0f;

bool IsXmlBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Trims blanks, tabs, CR and LF at both ends and makes every inner run of them one blank.
std::string NormalizeText(const std::string& S) {
  std::string out;
  out.reserve(S.size());
  bool pendingBlank = false;
  for (char c : S) {
    if (IsXmlBlank(c)) {
      pendingBlank = !out.empty();
    } else {
      if (pendingBlank) out += ' ';
      pendingBlank = false;
      out += c;
    }
  }
  return out;
}

bool SameAscii(const char* A, const char* B) {
  for (; *A && *B; ++A, ++B) {
    char a = (*A >= 'a' && *A <= 'z') ? char(*A - 32) : *A;
    char b = (*B >= 'a' && *B <= 'z') ? char(*B - 32) : *B;
    if (a != b) return false;
  }
  return *A == *B;
}

// Encodings expat lacks: Windows-1252 (the handheld's code page) and the name "ASCII" that
// the team-build writer declares, read as US-ASCII.
int XMLCALL UnknownEncoding(void*, const XML_Char* Name, XML_Encoding* Info) {
  bool cp1252 = SameAscii(Name, "windows-1252") || SameAscii(Name, "cp1252");
  bool ascii = SameAscii(Name, "ASCII");
  if (!cp1252 && !ascii) return XML_STATUS_ERROR;
  for (int i = 0; i < 256; ++i)
    Info->map[i] =
        cp1252 ? int(CP1252CodePoint(static_cast<unsigned char>(i))) : (i < 0x80 ? i : -1);
  Info->data = nullptr;
  Info->convert = nullptr;
  Info->release = nullptr;
  return XML_STATUS_OK;
}

bool IsLineBreak(char c) {
  return c == '\r' || c == '\n';
}

// Moves At past one line break (CR LF, CR or LF), counting it in Line.
void SkipLineBreak(std::string_view Text, std::size_t& At, int& Line) {
  if (Text[At] == '\r' && At + 1 < Text.size() && Text[At + 1] == '\n') ++At;
  ++At;
  ++Line;
}

// Gives each attribute the line of its name, from the start tag's own bytes: "<" Name, then
// for each attribute blanks, its name, "=" between blanks and its quoted value. Tags of an
// encoding that is not ASCII-compatible keep the tag's line.
void SetAttributeLines(std::string_view Tag, int Line, std::vector<TXmlParser::TAttribute>& Atts) {
  for (auto& attribute : Atts) attribute.Line = Line;
  if (Tag.empty() || Tag.front() != '<') return;
  std::size_t at = 1;
  auto skipBlanks = [&] {
    while (at < Tag.size() && IsXmlBlank(Tag[at])) {
      if (IsLineBreak(Tag[at]))
        SkipLineBreak(Tag, at, Line);
      else
        ++at;
    }
  };
  auto skipName = [&] {
    while (at < Tag.size() && !IsXmlBlank(Tag[at]) && Tag[at] != '=' && Tag[at] != '/' &&
           Tag[at] != '>')
      ++at;
  };
  skipName();
  for (auto& attribute : Atts) {
    skipBlanks();
    if (at >= Tag.size()) return;
    attribute.Line = Line;
    skipName();
    skipBlanks();
    if (at >= Tag.size() || Tag[at] != '=') return;
    ++at;
    skipBlanks();
    if (at >= Tag.size() || (Tag[at] != '"' && Tag[at] != '\'')) return;
    const char quote = Tag[at++];
    while (at < Tag.size() && Tag[at] != quote) {
      if (IsLineBreak(Tag[at]))
        SkipLineBreak(Tag, at, Line);
      else
        ++at;
    }
    ++at;
  }
}

class TCollector {
public:
  TCollector(XML_Parser Parser, std::string_view Document, std::vector<TXmlParser::TPart>& Parts)
      : FParser(Parser), FDocument(Document), FParts(Parts) {
    XML_SetUserData(Parser, this);
    XML_SetXmlDeclHandler(Parser, XmlDecl);
    XML_SetStartDoctypeDeclHandler(Parser, StartDoctype);
    XML_SetCommentHandler(Parser, Comment);
    XML_SetProcessingInstructionHandler(Parser, ProcessingInstruction);
    XML_SetElementHandler(Parser, StartElement, EndElement);
    XML_SetCharacterDataHandler(Parser, CharacterData);
    XML_SetCdataSectionHandler(Parser, StartCdata, EndCdata);
    XML_SetEntityDeclHandler(Parser, EntityDecl);
    XML_SetUnknownEncodingHandler(Parser, UnknownEncoding, nullptr);
    // No external entity is ever fetched: a reference to one is an error.
    XML_SetExternalEntityRefHandler(Parser, ExternalEntity);
  }

  // Why the parse was stopped, when a handler stopped it.
  const std::string& StopReason() const { return FStopReason; }
  bool SawElement() const { return FSawElement; }

  void FlushText() {
    if (FText.empty()) return;
    std::string text = NormalizeText(FText);
    FText.clear();
    if (!text.empty()) Add(ptContent, FCarriedName, std::move(text));
  }

private:
  static TCollector& Of(void* UserData) { return *static_cast<TCollector*>(UserData); }

  TXmlParser::TPart& Add(TPartType Kind, const std::string& Name, std::string Content = {}) {
    TXmlParser::TPart& part = FParts.emplace_back();
    part.Kind = Kind;
    part.Name = Name;
    part.Content = std::move(Content);
    part.Line = static_cast<int>(XML_GetCurrentLineNumber(FParser));
    return part;
  }

  static void XMLCALL XmlDecl(void* UserData, const XML_Char* Version, const XML_Char* Encoding,
                              int Standalone) {
    TCollector& c = Of(UserData);
    c.FlushText();
    c.FCarriedName = "xml";
    auto& part = c.Add(ptXmlProlog, c.FCarriedName);
    if (Version) part.Attributes.push_back({"version", Version});
    if (Encoding) part.Attributes.push_back({"encoding", Encoding});
    if (Standalone >= 0) part.Attributes.push_back({"standalone", Standalone ? "yes" : "no"});
  }

  static void XMLCALL StartDoctype(void* UserData, const XML_Char* Name, const XML_Char*,
                                   const XML_Char*, int) {
    TCollector& c = Of(UserData);
    c.FlushText();
    c.FCarriedName = Name;
    c.Add(ptDtdc, c.FCarriedName);
  }

  static void XMLCALL Comment(void* UserData, const XML_Char* Data) {
    TCollector& c = Of(UserData);
    c.FlushText();
    c.Add(ptComment, c.FCarriedName, Data);
  }

  static void XMLCALL ProcessingInstruction(void* UserData, const XML_Char* Target,
                                            const XML_Char* Data) {
    TCollector& c = Of(UserData);
    c.FlushText();
    c.FCarriedName = Target;
    c.Add(ptPI, c.FCarriedName, Data);
  }

  static void XMLCALL StartElement(void* UserData, const XML_Char* Name, const XML_Char** Atts) {
    TCollector& c = Of(UserData);
    c.FlushText();
    c.FCarriedName = Name;
    c.FSawElement = true;
    auto& part = c.Add(ptStartTag, c.FCarriedName);
    // After the attributes written in the tag come those an internal DTD fills in: not ours.
    const XML_Char** end = Atts + XML_GetSpecifiedAttributeCount(c.FParser);
    for (; Atts != end; Atts += 2) part.Attributes.push_back({Atts[0], Atts[1]});
    std::size_t index = static_cast<std::size_t>(XML_GetCurrentByteIndex(c.FParser));
    std::size_t count = static_cast<std::size_t>(XML_GetCurrentByteCount(c.FParser));
    if (index <= c.FDocument.size())
      SetAttributeLines(c.FDocument.substr(index, count), part.Line, part.Attributes);
  }

  static void XMLCALL EndElement(void* UserData, const XML_Char* Name) {
    TCollector& c = Of(UserData);
    c.FlushText();
    c.FCarriedName = Name;
    // expat reports "<name/>" as a start and an end whose end spans no bytes of its own.
    if (XML_GetCurrentByteCount(c.FParser) == 0 && !c.FParts.empty() &&
        c.FParts.back().Kind == ptStartTag) {
      c.FParts.back().Kind = ptEmptyTag;
      return;
    }
    c.Add(ptEndTag, c.FCarriedName);
  }

  static void XMLCALL CharacterData(void* UserData, const XML_Char* S, int Len) {
    TCollector& c = Of(UserData);
    (c.FInCdata ? c.FCdata : c.FText).append(S, static_cast<std::size_t>(Len));
  }

  static void XMLCALL StartCdata(void* UserData) {
    TCollector& c = Of(UserData);
    c.FlushText();
    c.FInCdata = true;
    c.FCdata.clear();
  }

  static void XMLCALL EndCdata(void* UserData) {
    TCollector& c = Of(UserData);
    c.FInCdata = false;
    c.Add(ptCData, c.FCarriedName, std::move(c.FCdata));
    c.FCdata.clear();
  }

  // expat reports the tags of an entity's text without their own bytes, so "<x/>" from an
  // entity could not be told from "<x></x>": such entities are refused where they are declared.
  static void XMLCALL EntityDecl(void* UserData, const XML_Char* Name, int IsParameter,
                                 const XML_Char* Value, int Length, const XML_Char*,
                                 const XML_Char*, const XML_Char*, const XML_Char*) {
    TCollector& c = Of(UserData);
    if (IsParameter || !Value || !std::memchr(Value, '<', static_cast<std::size_t>(Length))) return;
    c.FStopReason = std::string("entity \"") + Name + "\" holds markup, which is not read";
    XML_StopParser(c.FParser, XML_FALSE);
  }

  static int XMLCALL ExternalEntity(XML_Parser, const XML_Char*, const XML_Char*, const XML_Char*,
                                    const XML_Char*) {
    return XML_STATUS_ERROR;
  }

  XML_Parser FParser;
  std::string_view FDocument;
  std::vector<TXmlParser::TPart>& FParts;
  std::string FStopReason;
  bool FSawElement = false;
  std::string FCarriedName;
  std::string FText;
  std::string FCdata;
  bool FInCdata = false;
};

struct TParserFree {
  void operator()(XML_Parser P) const { XML_ParserFree(P); }
};

} // namespace

void TXmlParser::LoadFromFile(const std::string& FileName) {
  FDocument = ReadFileBytes(FileName);
  FFileName = FileName;
  StartScan();
}

void TXmlParser::LoadFromBuffer(std::string_view Document, std::string_view FileName) {
  FDocument.assign(Document);
  FFileName.assign(FileName);
  StartScan();
}

void TXmlParser::StartScan() {
  FParts.clear();
  FErrorMessage.clear();
  FErrorLine = 0;
  FNext = 0;
  FCur = nullptr;

  std::unique_ptr<XML_ParserStruct, TParserFree> parser(XML_ParserCreate(nullptr));
  if (!parser) throw Exception("Out of memory");
  XML_Parser p = parser.get();
  if (!XML_SetParamEntityParsing(p, XML_PARAM_ENTITY_PARSING_NEVER) ||
      !XML_SetBillionLaughsAttackProtectionMaximumAmplification(p, MaximumAmplification) ||
      !XML_SetBillionLaughsAttackProtectionActivationThreshold(p, ExpansionThreshold))
    throw Exception("The XML scanner cannot bound entity expansion");
  TCollector collector(p, FDocument, FParts);
  // expat takes the length as an int: hand it the document in pieces.
  constexpr std::size_t Piece = std::size_t(1) << 30;
  std::string_view rest = FDocument;
  bool ok = true;
  do {
    std::string_view piece = rest.substr(0, Piece);
    rest.remove_prefix(piece.size());
    ok = XML_Parse(p, piece.data(), static_cast<int>(piece.size()), rest.empty()) == XML_STATUS_OK;
  } while (ok && !rest.empty());
  // Text before the fault is a part of its own, delivered before the error.
  collector.FlushText();
  if (ok) return;
  XML_Error code = XML_GetErrorCode(p);
  // A document that never opens an element has only its prolog: no tags, no fault.
  if (code == XML_ERROR_NO_ELEMENTS && !collector.SawElement()) return;
  FErrorLine = static_cast<int>(XML_GetCurrentLineNumber(p));
  FErrorMessage = code == XML_ERROR_ABORTED ? collector.StopReason() : XML_ErrorString(code);
}

bool TXmlParser::Scan() {
  if (FNext < FParts.size()) {
    FCur = &FParts[FNext++];
    return true;
  }
  FCur = nullptr;
  if (!FErrorMessage.empty()) {
    std::string where = FFileName.empty() ? std::string() : " in file \"" + FFileName + "\"";
    throw EXmlError("Invalid XML" + where + ", line " + std::to_string(FErrorLine) + ": " +
                        FErrorMessage,
                    FErrorLine, FErrorMessage);
  }
  return false;
}

std::string_view TXmlParser::CurAttr(std::string_view Name) const {
  if (FCur)
    for (const TAttribute& attribute : FCur->Attributes)
      if (attribute.Name == Name) return attribute.Value;
  return {};
}
