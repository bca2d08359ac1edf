#include "platform/rtl/xmlparser.h"

#include "platform/rtl/cp1252.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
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

template <typename Unit> bool IsXmlBlank(Unit c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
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
// the team-build writer declares, read as US-ASCII. Both have one byte a character.
bool IsOneByteEncodingOfOurs(const XML_Char* Name) {
  return SameAscii(Name, "windows-1252") || SameAscii(Name, "cp1252") || SameAscii(Name, "ASCII");
}

void SetOneByteEncoding(const XML_Char* Name, XML_Encoding* Info) {
  const bool ascii = SameAscii(Name, "ASCII");
  for (int i = 0; i < 256; ++i)
    Info->map[i] =
        ascii ? (i < 0x80 ? i : -1) : int(CP1252CodePoint(static_cast<unsigned char>(i)));
  Info->data = nullptr;
  Info->convert = nullptr;
  Info->release = nullptr;
}

// Whether Piece, the start of a document, opens with an XML declaration of the encoding
// "ASCII" that reads the same in any ASCII-compatible encoding: nothing before it (after a
// byte-order mark expat reads the declared encoding differently), ASCII bytes only, and
// pseudo-attributes as expat takes them apart, the one named "encoding" giving "ASCII".
bool DeclaresAscii(std::string_view Piece) {
  const std::size_t end = Piece.find("?>");
  if (end == std::string_view::npos || Piece.substr(0, 5) != "<?xml") return false;
  for (std::size_t i = 0; i < end; ++i)
    if (static_cast<unsigned char>(Piece[i]) >= 0x80) return false;
  const std::string_view declaration = Piece.substr(5, end - 5);
  std::size_t at = 0;
  auto skipBlanks = [&] {
    while (at < declaration.size() && IsXmlBlank(declaration[at])) ++at;
  };
  bool ascii = false;
  for (;;) {
    const std::size_t before = at;
    skipBlanks();
    if (at == declaration.size()) return ascii;
    if (at == before) return false; // blanks part the pseudo-attributes
    const std::size_t nameStart = at;
    while (at < declaration.size() && declaration[at] >= 'a' && declaration[at] <= 'z') ++at;
    const std::string_view name = declaration.substr(nameStart, at - nameStart);
    skipBlanks();
    if (at == declaration.size() || declaration[at] != '=') return false;
    ++at;
    skipBlanks();
    if (at == declaration.size() || (declaration[at] != '"' && declaration[at] != '\''))
      return false;
    const std::size_t valueEnd = declaration.find(declaration[at], at + 1);
    if (valueEnd == std::string_view::npos) return false;
    if (name == "encoding")
      ascii =
          SameAscii(std::string(declaration.substr(at + 1, valueEnd - at - 1)).c_str(), "ASCII");
    at = valueEnd + 1;
  }
}

// How the document's characters are laid out in bytes, as expat tells it from the first two:
// a byte-order mark or a zero byte there makes it UTF-16, and no declaration can change that.
// Every other encoding expat reads here (UTF-8, Latin-1, US-ASCII, Windows-1252) has one-byte
// code units, with the ASCII characters as themselves.
enum class TCodeUnits { Bytes, Utf16LE, Utf16BE };

TCodeUnits CodeUnitsOf(std::string_view Start) {
  if (Start.size() < 2) return TCodeUnits::Bytes;
  const auto b0 = static_cast<unsigned char>(Start[0]);
  const auto b1 = static_cast<unsigned char>(Start[1]);
  if ((b0 == 0xFE && b1 == 0xFF) || b0 == 0) return TCodeUnits::Utf16BE;
  if ((b0 == 0xFF && b1 == 0xFE) || b1 == 0) return TCodeUnits::Utf16LE;
  return TCodeUnits::Bytes;
}

// Bytes that start on a code unit, read unit by unit: only ASCII characters are looked for,
// and in either kind of unit they are themselves.
struct TByteUnits {
  std::string_view Bytes;
  std::size_t size() const { return Bytes.size(); }
  char16_t operator[](std::size_t i) const { return static_cast<unsigned char>(Bytes[i]); }
};

struct TUtf16Units {
  std::string_view Bytes;
  bool BigEndian;
  std::size_t size() const { return Bytes.size() / 2; }
  char16_t operator[](std::size_t i) const {
    const auto first = static_cast<unsigned char>(Bytes[2 * i]);
    const auto second = static_cast<unsigned char>(Bytes[2 * i + 1]);
    return BigEndian ? char16_t(first << 8 | second) : char16_t(second << 8 | first);
  }
};

// Calls Read with the bytes as units of their kind.
template <typename TRead> auto ReadUnits(std::string_view Bytes, TCodeUnits Units, TRead&& Read) {
  if (Units == TCodeUnits::Bytes) return Read(TByteUnits{Bytes});
  return Read(TUtf16Units{Bytes, Units == TCodeUnits::Utf16BE});
}

// Moves At past one line break (CR LF, CR or LF), counting it in Line.
template <typename TUnits> void SkipLineBreak(const TUnits& Text, std::size_t& At, int& Line) {
  if (Text[At] == '\r' && At + 1 < Text.size() && Text[At + 1] == '\n') ++At;
  ++At;
  ++Line;
}

// Gives each attribute the line of its name, from the start tag's own code units: "<" Name,
// then for each attribute blanks, its name, "=" between blanks and its quoted value.
template <typename TUnits>
void SetAttributeLines(const TUnits& Tag, int Line, std::vector<TXmlParser::TAttribute>& Atts) {
  for (auto& attribute : Atts) attribute.Line = Line;
  if (Tag.size() == 0 || Tag[0] != '<') return;
  std::size_t at = 1;
  auto skipBlanks = [&] {
    while (at < Tag.size() && IsXmlBlank(Tag[at])) {
      if (Tag[at] == '\r' || Tag[at] == '\n')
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
    const char16_t quote = Tag[at++];
    while (at < Tag.size() && Tag[at] != quote) {
      if (Tag[at] == '\r' || Tag[at] == '\n')
        SkipLineBreak(Tag, at, Line);
      else
        ++at;
    }
    ++at;
  }
}

// Expat's memory for one document is counted against TXmlParser::MemoryLimit. Its allocation
// functions take no context, so the budget of the scan that calls into expat is set for the
// length of the call; each block remembers its budget for its release.
struct TBudget {
  std::size_t Used = 0;
  bool Exceeded = false;
};

thread_local TBudget* CurrentBudget = nullptr;

class TBudgetScope {
public:
  explicit TBudgetScope(TBudget& Budget) : FSaved(CurrentBudget) { CurrentBudget = &Budget; }
  ~TBudgetScope() { CurrentBudget = FSaved; }
  TBudgetScope(const TBudgetScope&) = delete;
  TBudgetScope& operator=(const TBudgetScope&) = delete;

private:
  TBudget* FSaved;
};

struct alignas(std::max_align_t) TBlockHeader {
  TBudget* Budget;
  std::size_t Size;
};

bool Affords(TBudget* Budget, std::size_t More) {
  if (!Budget || More <= TXmlParser::MemoryLimit - Budget->Used) return true;
  Budget->Exceeded = true;
  return false;
}

void* XMLCALL BudgetMalloc(std::size_t Size) {
  TBudget* budget = CurrentBudget;
  if (!Affords(budget, Size) || Size > SIZE_MAX - sizeof(TBlockHeader)) return nullptr;
  auto* block = static_cast<TBlockHeader*>(std::malloc(sizeof(TBlockHeader) + Size));
  if (!block) return nullptr;
  block->Budget = budget;
  block->Size = Size;
  if (budget) budget->Used += Size;
  return block + 1;
}

void XMLCALL BudgetFree(void* Pointer) {
  if (!Pointer) return;
  auto* block = static_cast<TBlockHeader*>(Pointer) - 1;
  if (block->Budget) block->Budget->Used -= block->Size;
  std::free(block);
}

void* XMLCALL BudgetRealloc(void* Pointer, std::size_t Size) {
  if (!Pointer) return BudgetMalloc(Size);
  auto* block = static_cast<TBlockHeader*>(Pointer) - 1;
  TBudget* budget = block->Budget;
  const std::size_t old = block->Size;
  if ((Size > old && !Affords(budget, Size - old)) || Size > SIZE_MAX - sizeof(TBlockHeader))
    return nullptr;
  block = static_cast<TBlockHeader*>(std::realloc(block, sizeof(TBlockHeader) + Size));
  if (!block) return nullptr;
  if (budget) budget->Used = budget->Used - old + Size;
  block->Size = Size;
  return block + 1;
}

const XML_Memory_Handling_Suite BudgetSuite = {BudgetMalloc, BudgetRealloc, BudgetFree};

// Each block names its budget, so freeing needs none set.
struct TParserFree {
  void operator()(XML_Parser P) const { XML_ParserFree(P); }
};

std::string TooLargeReason() {
  return "the document needs more than " + std::to_string(TXmlParser::MemoryLimit >> 20) +
         " MiB of memory to be read";
}

} // namespace

struct TXmlParser::TScan {
  // Parts are handed on in batches: expat is stopped once this many wait, and resumed when
  // they are read. A batch's parts come from the bytes expat holds, so it stays bounded.
  static constexpr std::size_t BatchSize = 64;

  explicit TScan(TXmlParser& Owner) : FOwner(Owner) {
    TBudgetScope scope(FBudget);
    FParserOwner.reset(XML_ParserCreate_MM(nullptr, &BudgetSuite, nullptr));
    if (!FParserOwner) throw Exception("Out of memory");
    FParser = FParserOwner.get();
    FParts.reserve(BatchSize + 2);
    XML_Parser p = FParser;
    if (!XML_SetParamEntityParsing(p, XML_PARAM_ENTITY_PARSING_NEVER) ||
        !XML_SetBillionLaughsAttackProtectionMaximumAmplification(p, MaximumAmplification) ||
        !XML_SetBillionLaughsAttackProtectionActivationThreshold(p, ExpansionThreshold))
      throw Exception("The XML scanner cannot bound entity expansion");
    XML_SetUserData(p, this);
    XML_SetXmlDeclHandler(p, XmlDecl);
    XML_SetStartDoctypeDeclHandler(p, StartDoctype);
    XML_SetCommentHandler(p, Comment);
    XML_SetProcessingInstructionHandler(p, ProcessingInstruction);
    XML_SetElementHandler(p, StartElement, EndElement);
    XML_SetCharacterDataHandler(p, CharacterData);
    XML_SetCdataSectionHandler(p, StartCdata, EndCdata);
    XML_SetEntityDeclHandler(p, EntityDecl);
    XML_SetUnknownEncodingHandler(p, UnknownEncoding, this);
    // No external entity is ever fetched: a reference to one is an error.
    XML_SetExternalEntityRefHandler(p, ExternalEntity);
  }
  TScan(const TScan&) = delete;
  TScan& operator=(const TScan&) = delete;

  // The next part waiting, or nullptr when the document has no more; raises the document's
  // fault once the parts before it are read.
  const TPart* Next() {
    while (FNext == FCount) {
      if (FFinished) {
        if (FErrorMessage.empty()) return nullptr;
        const std::string& file = FOwner.FFileName;
        std::string where = file.empty() ? std::string() : " in file \"" + file + "\"";
        throw EXmlError("Invalid XML" + where + ", line " + std::to_string(FErrorLine) + ": " +
                            FErrorMessage,
                        FErrorLine, FErrorMessage);
      }
      FNext = FCount = 0;
      Advance();
    }
    return &FParts[FNext++];
  }

private:
  static TScan& Of(void* UserData) { return *static_cast<TScan*>(UserData); }

  // Runs expat on until parts wait or the document ends.
  void Advance() {
    TBudgetScope scope(FBudget);
    XML_Parser p = FParser;
    FStopping = false;
    XML_Status status = XML_STATUS_ERROR;
    if (FSuspended) {
      FSuspended = false;
      status = XML_ResumeParser(p);
    } else {
      status = ParseNextPiece();
    }
    if (status == XML_STATUS_SUSPENDED) {
      FSuspended = true;
      return;
    }
    FStopping = true; // expat has returned: what is added now must not stop it again
    if (status == XML_STATUS_OK) {
      XML_ParsingStatus parsing;
      XML_GetParsingStatus(p, &parsing);
      if (parsing.parsing != XML_FINISHED) return;
      FlushText();
      FFinished = true;
      return;
    }
    XML_Error code = XML_GetErrorCode(p);
    // Text before the fault is a part of its own, delivered before the error.
    FlushText();
    FFinished = true;
    // A document that never opens an element has only its prolog: no tags, no fault.
    if (code == XML_ERROR_NO_ELEMENTS && !FSawElement) return;
    FErrorLine = static_cast<int>(XML_GetCurrentLineNumber(p));
    if (code == XML_ERROR_ABORTED)
      FErrorMessage = FStopReason;
    else if (code == XML_ERROR_NO_MEMORY && FBudget.Exceeded)
      FErrorMessage = TooLargeReason();
    else if (code == XML_ERROR_UNKNOWN_ENCODING && FOneByteInUtf16)
      FErrorMessage = XML_ErrorString(XML_ERROR_INCORRECT_ENCODING);
    else
      FErrorMessage = XML_ErrorString(code);
  }

  // Hands expat the next piece of the document, ending it where expat reads the same
  // whatever follows (see PieceEnd).
  XML_Status ParseNextPiece() {
    XML_Parser p = FParser;
    const bool first = FOffset == 0;
    // Expat tells the encoding from the document's first bytes (a byte-order mark, or the
    // zero bytes of UTF-16 around "<"), which the first piece must hold together.
    constexpr std::size_t EncodingBytes = 4;
    for (std::size_t want = first ? std::max(FPieceSize, EncodingBytes) : FPieceSize;; want *= 2) {
      auto* buffer = static_cast<char*>(XML_GetBuffer(p, static_cast<int>(want)));
      if (!buffer) return XML_STATUS_ERROR;
      const std::size_t read = FOwner.ReadPiece(FOffset, buffer, want);
      const bool last = read < want;
      if (first) FUnits = CodeUnitsOf(std::string_view(buffer, read));
      std::size_t n = last ? read : PieceEnd(std::string_view(buffer, read), FUnits);
      if (first) n = std::max(n, std::min(read, EncodingBytes));
      // Only a piece of one CR (or of less than one UTF-16 code unit) has no end of its own:
      // it is read again with what follows.
      if (!last && n == 0 && want < (std::size_t(1) << 30)) continue;
      // "ASCII", which the team-build writer declares, is expat's own US-ASCII under another
      // name; read as such, its texts and names are handed on without being converted.
      if (first && DeclaresAscii(std::string_view(buffer, n))) XML_SetEncoding(p, "US-ASCII");
      FOffset += n;
      return XML_ParseBuffer(p, static_cast<int>(n), last);
    }
  }

  // Where a piece of Bytes (that is not the document's last) is to end. Expat does not read
  // every cut alike: a text that runs into "]]>" is refused whole, a word after the root
  // element is taken for a whole one, and a CR at a piece's end and the LF that starts the
  // next count as two lines after the root. After a line end no token of these goes on, so a
  // piece ends after its last one: an LF, or a CR whose next code unit is in the piece (and so
  // is no LF). A piece of a line longer than itself ends after its last ">" or blank, which no
  // word goes past, or else anywhere but after a CR. Each of these is a character of the
  // document's encoding, a whole code unit: in UTF-16 the byte 0x0A is half of a line feed, or
  // of another character.
  static std::size_t PieceEnd(std::string_view Bytes, TCodeUnits Units) {
    if (Units == TCodeUnits::Bytes) {
      // memrchr, as a piece that is one long line is searched back to its start.
      const void* line = ::memrchr(Bytes.data(), '\n', Bytes.size());
      const std::size_t from =
          line ? std::size_t(static_cast<const char*>(line) - Bytes.data()) + 1 : 0;
      if (from + 1 < Bytes.size())
        if (const void* cr = ::memrchr(Bytes.data() + from, '\r', Bytes.size() - 1 - from))
          return std::size_t(static_cast<const char*>(cr) - Bytes.data()) + 1;
      if (line) return from;
      const std::size_t word = Bytes.find_last_of("> \t");
      if (word != std::string_view::npos) return word + 1;
      return Bytes.back() == '\r' ? Bytes.size() - 1 : Bytes.size();
    }
    // Pieces of UTF-16 start on a code unit, as the document does.
    const TUtf16Units text{Bytes, Units == TCodeUnits::Utf16BE};
    const std::size_t units = text.size();
    // Met from the end, a CR before the last unit has a next one that is no LF.
    for (std::size_t i = units; i-- > 0;)
      if (const char16_t c = text[i]; c == '\n' || (c == '\r' && i + 1 < units)) return 2 * (i + 1);
    for (std::size_t i = units; i-- > 0;)
      if (const char16_t c = text[i]; c == '>' || c == ' ' || c == '\t') return 2 * (i + 1);
    if (units == 0) return 0;
    return 2 * (text[units - 1] == '\r' ? units - 1 : units);
  }

  std::size_t Limit() const { return FOwner.FContentLimit; }

  TPart& Add(TPartType Kind, const std::string& Name) {
    if (FCount == FParts.size()) FParts.emplace_back();
    TPart& part = FParts[FCount++];
    part.Kind = Kind;
    part.Name = Name;
    part.Content.clear();
    part.Attributes.clear();
    part.Line = static_cast<int>(XML_GetCurrentLineNumber(FParser));
    if (FCount >= BatchSize && !FStopping) {
      FStopping = true;
      XML_StopParser(FParser, XML_TRUE);
    }
    return part;
  }

  void SetContent(TPart& Part, const char* Text) {
    Part.Content.assign(Text, ::strnlen(Text, Limit()));
  }

  // Text is normalised as it arrives, and only what the content limit lets through is kept:
  // a run of blanks is one pending blank, whatever its length.
  void AppendText(const char* S, std::size_t Length) {
    const std::size_t limit = Limit();
    for (std::size_t i = 0; i < Length; ++i) {
      const char c = S[i];
      if (IsXmlBlank(c)) {
        FPendingBlank = FTextStarted;
        continue;
      }
      FTextStarted = true;
      if (FPendingBlank && FText.size() < limit) FText += ' ';
      FPendingBlank = false;
      if (FText.size() >= limit) return;
      FText += c;
    }
  }

  void FlushText() {
    if (!FTextStarted) return;
    Add(ptContent, FCarriedName).Content.assign(FText);
    FText.clear();
    FTextStarted = false;
    FPendingBlank = false;
  }

  static void XMLCALL XmlDecl(void* UserData, const XML_Char* Version, const XML_Char* Encoding,
                              int Standalone) {
    TScan& s = Of(UserData);
    s.FlushText();
    s.FCarriedName = "xml";
    auto& part = s.Add(ptXmlProlog, s.FCarriedName);
    if (Version) part.Attributes.push_back({"version", Version});
    if (Encoding) part.Attributes.push_back({"encoding", Encoding});
    if (Standalone >= 0) part.Attributes.push_back({"standalone", Standalone ? "yes" : "no"});
  }

  static void XMLCALL StartDoctype(void* UserData, const XML_Char* Name, const XML_Char*,
                                   const XML_Char*, int) {
    TScan& s = Of(UserData);
    s.FlushText();
    s.FCarriedName = Name;
    s.Add(ptDtdc, s.FCarriedName);
  }

  static void XMLCALL Comment(void* UserData, const XML_Char* Data) {
    TScan& s = Of(UserData);
    s.FlushText();
    s.SetContent(s.Add(ptComment, s.FCarriedName), Data);
  }

  static void XMLCALL ProcessingInstruction(void* UserData, const XML_Char* Target,
                                            const XML_Char* Data) {
    TScan& s = Of(UserData);
    s.FlushText();
    s.FCarriedName = Target;
    s.SetContent(s.Add(ptPI, s.FCarriedName), Data);
  }

  static void XMLCALL StartElement(void* UserData, const XML_Char* Name, const XML_Char** Atts) {
    TScan& s = Of(UserData);
    s.FlushText();
    s.FCarriedName = Name;
    s.FSawElement = true;
    auto& part = s.Add(ptStartTag, s.FCarriedName);
    // After the attributes written in the tag come those an internal DTD fills in: not ours.
    const XML_Char** end = Atts + XML_GetSpecifiedAttributeCount(s.FParser);
    for (; Atts != end; Atts += 2) part.Attributes.push_back({Atts[0], Atts[1], 0});
    if (part.Attributes.empty()) return;
    // The tag's own bytes stand in expat's buffer while its handler runs.
    int offset = 0;
    int size = 0;
    const char* context = XML_GetInputContext(s.FParser, &offset, &size);
    int count = XML_GetCurrentByteCount(s.FParser);
    std::string_view tag;
    if (context && offset >= 0 && count >= 0 && count <= size - offset)
      tag = std::string_view(context + offset, static_cast<std::size_t>(count));
    ReadUnits(tag, s.FUnits,
              [&](const auto& Tag) { SetAttributeLines(Tag, part.Line, part.Attributes); });
  }

  static void XMLCALL EndElement(void* UserData, const XML_Char* Name) {
    TScan& s = Of(UserData);
    s.FlushText();
    s.FCarriedName = Name;
    // expat reports "<name/>" as a start and an end whose end spans no bytes of its own; both
    // come in one run of expat, so the start is still waiting.
    if (XML_GetCurrentByteCount(s.FParser) == 0 && s.FCount > 0 &&
        s.FParts[s.FCount - 1].Kind == ptStartTag) {
      s.FParts[s.FCount - 1].Kind = ptEmptyTag;
      return;
    }
    s.Add(ptEndTag, s.FCarriedName);
  }

  static void XMLCALL CharacterData(void* UserData, const XML_Char* S, int Len) {
    TScan& s = Of(UserData);
    const auto length = static_cast<std::size_t>(Len);
    if (!s.FInCdata)
      s.AppendText(S, length);
    else if (s.FCdata.size() < s.Limit())
      s.FCdata.append(S, std::min(length, s.Limit() - s.FCdata.size()));
  }

  static void XMLCALL StartCdata(void* UserData) {
    TScan& s = Of(UserData);
    s.FlushText();
    s.FInCdata = true;
    s.FCdata.clear();
  }

  static void XMLCALL EndCdata(void* UserData) {
    TScan& s = Of(UserData);
    s.FInCdata = false;
    s.Add(ptCData, s.FCarriedName).Content.assign(s.FCdata);
    s.FCdata.clear();
  }

  // expat reports the tags of an entity's text without their own bytes, so "<x/>" from an
  // entity could not be told from "<x></x>": such entities are refused where they are declared.
  static void XMLCALL EntityDecl(void* UserData, const XML_Char* Name, int IsParameter,
                                 const XML_Char* Value, int Length, const XML_Char*,
                                 const XML_Char*, const XML_Char*, const XML_Char*) {
    TScan& s = Of(UserData);
    if (IsParameter || !Value || !std::memchr(Value, '<', static_cast<std::size_t>(Length))) return;
    s.FStopReason = "entity " + QuotedValue(Name) + " holds markup, which is not read";
    XML_StopParser(s.FParser, XML_FALSE);
  }

  // Only a document of one-byte code units can be read in one of these: as expat refuses a
  // UTF-16 document that declares UTF-8 or Latin-1, so it is refused here, where expat would
  // read the rest one byte a character.
  static int XMLCALL UnknownEncoding(void* Data, const XML_Char* Name, XML_Encoding* Info) {
    TScan& s = Of(Data);
    if (!IsOneByteEncodingOfOurs(Name)) return XML_STATUS_ERROR;
    if (s.FUnits != TCodeUnits::Bytes) {
      s.FOneByteInUtf16 = true;
      return XML_STATUS_ERROR;
    }
    SetOneByteEncoding(Name, Info);
    return XML_STATUS_OK;
  }

  static int XMLCALL ExternalEntity(XML_Parser, const XML_Char*, const XML_Char*, const XML_Char*,
                                    const XML_Char*) {
    return XML_STATUS_ERROR;
  }

  TXmlParser& FOwner;
  const std::size_t FPieceSize = FOwner.FPieceSize;
  TBudget FBudget; // outlives the parser, whose blocks it counts
  std::unique_ptr<XML_ParserStruct, TParserFree> FParserOwner;
  XML_Parser FParser = nullptr;
  std::uint64_t FOffset = 0;             // of the next piece in the document
  TCodeUnits FUnits = TCodeUnits::Bytes; // told by the first piece
  bool FSuspended = false;               // expat stopped with parts waiting
  bool FStopping = false;                // asked to stop in this run
  bool FFinished = false;
  std::vector<TPart> FParts; // FParts[FNext, FCount) wait; kept to be filled anew
  std::size_t FCount = 0;
  std::size_t FNext = 0;
  std::string FErrorMessage; // empty when the document is well-formed
  int FErrorLine = 0;
  std::string FStopReason;
  bool FOneByteInUtf16 = false; // a UTF-16 document declared an encoding of ours
  bool FSawElement = false;
  std::string FCarriedName;
  std::string FText; // the text so far, normalised and cut
  bool FTextStarted = false;
  bool FPendingBlank = false;
  std::string FCdata;
  bool FInCdata = false;
};

TXmlParser::TXmlParser() = default;
TXmlParser::~TXmlParser() = default;

void TXmlParser::SetPieceSize(std::size_t Bytes) {
  // expat takes a piece's length as an int.
  FPieceSize = std::clamp<std::size_t>(Bytes, 1, std::size_t(1) << 30);
}

void TXmlParser::LoadFromFile(const std::string& FileName) {
  auto file = std::make_unique<TFileReader>(FileName);
  FScan.reset();
  FFile = std::move(file);
  std::string().swap(FDocument);
  FFileName = FileName;
  StartScan();
}

void TXmlParser::LoadFromBuffer(std::string_view Document, std::string_view FileName) {
  FScan.reset();
  FFile.reset();
  FDocument.assign(Document);
  FFileName.assign(FileName);
  StartScan();
}

std::size_t TXmlParser::ReadPiece(std::uint64_t Offset, char* Buffer, std::size_t Count) {
  if (FFile) return FFile->ReadAt(Offset, Buffer, Count);
  if (Offset >= FDocument.size()) return 0;
  const std::size_t n = std::min<std::size_t>(Count, FDocument.size() - std::size_t(Offset));
  std::memcpy(Buffer, FDocument.data() + Offset, n);
  return n;
}

void TXmlParser::StartScan() {
  FCur = nullptr;
  FScan.reset(); // the old parser goes before the new one is made
  FScan = std::make_unique<TScan>(*this);
}

bool TXmlParser::Scan() {
  FCur = nullptr;
  if (!FScan) return false;
  FCur = FScan->Next();
  return FCur != nullptr;
}

std::string_view TXmlParser::CurAttr(std::string_view Name) const {
  if (FCur)
    for (const TAttribute& attribute : FCur->Attributes)
      if (attribute.Name == Name) return attribute.Value;
  return {};
}
