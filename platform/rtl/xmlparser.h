// The XML scanner TXmlParser: delivers a document's parts one after the other, in document
// order. Built on expat; external entities and DTDs are never loaded, and entity expansion is
// bounded, so a hostile document fails fast instead of exhausting memory. Only what is written
// in the document is delivered: attribute defaults of an internal DTD are left out, and an
// entity whose text holds markup is refused, so every tag is one of the document's own.
#pragma once

#include "platform/rtl/sysutils.h"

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
  // Reads the whole file, for reading only; raises EFOpenError when it cannot be opened.
  // Errors of the document then name the file.
  void LoadFromFile(const std::string& FileName);
  // FileName, when given, is what errors of the document name.
  void LoadFromBuffer(std::string_view Document, std::string_view FileName = {});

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

  struct TPart {
    TPartType Kind = ptNone;
    std::string Name;
    std::string Content;
    std::vector<TAttribute> Attributes;
    int Line = 0;
  };

private:
  std::string FDocument;
  std::string FFileName;
  std::vector<TPart> FParts;
  std::string FErrorMessage; // empty when the document is well-formed
  int FErrorLine = 0;
  std::size_t FNext = 0;
  const TPart* FCur = nullptr;
  std::string FEmpty;
  std::vector<TAttribute> FNoAttributes;
};
