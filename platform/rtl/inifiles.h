// The settings file: an INI text of "[Section]" lines and "Key=Value" lines beneath them.
#pragma once

#include <string>
#include <vector>

// Reads the file once when opened and keeps it in memory; every write stores the whole file
// at once (a temporary file renamed over it), so nothing waits for a close or a flush and a
// failed write leaves the previous file as it was. Section and key names match without
// regard to letter case (ASCII); blanks around names and values are ignored; lines that are
// no key of a section (comments starting with ";", anything else) are kept as they stand, and
// so is a UTF-8 byte-order mark at the start. A value ends at its first NUL byte, and a
// written one also at its first line break.
class TIniFile {
public:
  // A missing file reads as empty; a file that exists but cannot be read raises EFOpenError.
  explicit TIniFile(std::string FileName);

  const std::string& FileName() const { return FFileName; }

  // The value of the key, or Default when the section or the key is missing.
  std::string ReadString(const std::string& Section, const std::string& Ident,
                         const std::string& Default) const;
  // The value as a decimal 32-bit integer (leading blanks and a sign allowed); Default when
  // the key is missing or its value is no such integer.
  int ReadInteger(const std::string& Section, const std::string& Ident, int Default) const;

  // Sets the key and stores the file. An existing key keeps its line, a new key goes after
  // the last key of its section, a new section at the end of the file. When the file cannot
  // be written, EFCreateError is raised and neither the file nor this object changes. A write
  // that leaves the file as it already stands on disk is left out: every start writes the
  // stored screen format back.
  void WriteString(const std::string& Section, const std::string& Ident, const std::string& Value);
  void WriteInteger(const std::string& Section, const std::string& Ident, int Value);

private:
  std::string FFileName;
  std::vector<std::string> FLines; // the file's lines without their line ends
  bool FBom = false;               // the file starts with a UTF-8 byte-order mark
};
