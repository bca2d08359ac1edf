// The XML scanner TXmlParser: delivers a document's parts one after the other, in document
// order. Built on expat; external entities and DTDs are never loaded, and entity expansion is
// bounded, so a hostile document fails fast instead of exhausting memory. Only what is written
// in the document is delivered: attribute defaults of an internal DTD are left out, and an
// entity whose text holds markup is refused, so every tag is one of the document's own.
//
// The document is handed to expat in pieces and each part is passed on as expat delivers it:
// what the scanner holds at a time is one piece, the part being read and what expat needs for
// the token it stands in (bounded by MemoryLimit), whatever the size of the document.
#pragma once

#include "platform/rtl/sysutils.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

enum TPartType {
  ptNone,
  ptXmlProlog, // <?xml ... ?>
  ptComment,
  ptPI,   // processing instruction
  ptDtdc, // document type declaration
  ptStartTag,
  ptEmptyTag, // <name ... />
  ptEndTag,
  ptContent, // text between tags
  ptCData,   // <![CDATA[ ... ]]>
};

// A document the scanner rejects; Line counts from 1, Reason is the fault alone (without
// file and line), as the message ends.
class EXmlError : public Exception {
public:
  EXmlError(std::string Message, int Line, std::string Reason)
      : Exception(std::move(Message)), Line(Line), Reason(std::move(Reason)) {}
  int Line;
  std::string Reason;
};

class TXmlParser {
public:
  // How many bytes of the document expat is handed at a time.
  static constexpr std::size_t DefaultPieceSize = 64 * 1024;
  // What expat may allocate for one document: its buffer holds the token being read (a tag
  // with its attributes, a comment, a name) and a piece, and grows by doubling, so a token of
  // up to a quarter of it is read; the open elements and every name met count too. A document
  // that needs more is refused with EXmlError. Team-build files and form definitions are a
  // few kilobytes.
  static constexpr std::size_t MemoryLimit = 8 * 1024 * 1024;

  TXmlParser();
  ~TXmlParser();
  TXmlParser(const TXmlParser&) = delete;
  TXmlParser& operator=(const TXmlParser&) = delete;

  // Opens the file for reading only (others may read and write it meanwhile); raises
  // EFOpenError when it cannot be opened. It is read piece by piece while scanning, and
  // errors of the document name it.
  void LoadFromFile(const std::string& FileName);
  // Keeps a copy of Document; FileName, when given, is what errors of the document name.
  void LoadFromBuffer(std::string_view Document, std::string_view FileName = {});

  // Contents longer than Bytes are cut to their first Bytes bytes (a text after its
  // normalisation): a reader that uses only the start of each text keeps no more of a long
  // one. Unlimited unless set; holds for the parts read after the call.
  void SetContentLimit(std::size_t Bytes) { FContentLimit = Bytes; }
  // How many bytes expat is handed at a time, at least 1 (a piece ends after its last line
  // end, an LF or a CR before something else, in whole characters of the document's encoding,
  // where expat reads a cut as it reads the whole); holds from the next load or StartScan.
  void SetPieceSize(std::size_t Bytes);

  // Goes back to the beginning of the document.
  void StartScan();
  // Moves to the next part; false when there is none left. A document that is not
  // well-formed raises EXmlError once the parts before the fault have been delivered; a
  // document without any element (nothing, or only a declaration, comments, processing
  // instructions and blanks) is none: it simply has no tags.
  bool Scan();

  TPartType CurPartType() const { return FCur ? FCur->Kind : ptNone; }
  // Tags: the element name as written. Text and CDATA parts carry the name that the part
  // before them left (a comment leaves it unchanged); the XML declaration is named "xml",
  // a processing instruction by its target, a document type declaration by its root name.
  const std::string& CurName() const { return FCur ? FCur->Name : FEmpty; }
  // Text: references replaced, blanks, tabs, CR and LF trimmed at both ends and every inner
  // run made one blank (texts empty after this are not delivered). CDATA: as it stands.
  // Comments and processing instructions: their text.
  const std::string& CurContent() const { return FCur ? FCur->Content : FEmpty; }
  // The value of an attribute of the current tag, references replaced and nothing trimmed;
  // empty when the tag has no attribute of that name (names match exactly).
  std::string_view CurAttr(std::string_view Name) const;
  // The line, from 1, on which the current part starts; for text, the line on which it ends.
  int CurLine() const { return FCur ? FCur->Line : 0; }

  struct TAttribute {
    std::string Name;
    std::string Value;
    int Line = 0; // where its name stands
  };
  // The attributes of the current tag in the order they are written.
  const std::vector<TAttribute>& CurAttributes() const {
    return FCur ? FCur->Attributes : FNoAttributes;
  }

private:
  struct TPart {
    TPartType Kind = ptNone;
    std::string Name;
    std::string Content;
    std::vector<TAttribute> Attributes;
    int Line = 0;
  };
  // One pass over the document: expat, the parts it has delivered and not yet handed on.
  struct TScan;

  // Copies up to Count bytes of the document from Offset into Buffer; fewer only at its end.
  std::size_t ReadPiece(std::uint64_t Offset, char* Buffer, std::size_t Count);

  std::unique_ptr<TFileReader> FFile; // the document when it comes from a file
  std::string FDocument;              // else its bytes
  std::string FFileName;
  std::size_t FContentLimit = std::numeric_limits<std::size_t>::max();
  std::size_t FPieceSize = DefaultPieceSize;
  std::unique_ptr<TScan> FScan;
  const TPart* FCur = nullptr;
  std::string FEmpty;
  std::vector<TAttribute> FNoAttributes;
};
