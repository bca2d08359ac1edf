// The XML scanner TXmlParser: delivers a document's parts one after the other, in document
// order. Built on expat; external entities and DTDs are never loaded, and entity expansion is
// bounded, so a hostile document fails fast instead of exhausting memory.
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

// A document the scanner rejects; Line counts from 1.
class EXmlError : public Exception {
public:
  EXmlError(std::string Message, int Line) : Exception(std::move(Message)), Line(Line) {}
  int Line;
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
  // well-formed raises EXmlError once the parts before the fault have been delivered.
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
  // The line on which the current part ends, from 1.
  int CurLine() const { return FCur ? FCur->Line : 0; }

  struct TPart {
    TPartType Kind = ptNone;
    std::string Name;
    std::string Content;
    std::vector<std::pair<std::string, std::string>> Attributes;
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
};
