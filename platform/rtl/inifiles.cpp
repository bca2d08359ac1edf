#include "platform/rtl/inifiles.h"

#include "platform/rtl/classes.h"
#include "platform/rtl/sysutils.h"

#include <cerrno>
#include <exception>
#include <optional>
#include <string_view>
#include <sys/stat.h>

namespace {

bool IsBlank(char C) {
  return C == ' ' || C == '\t';
}

std::string_view Trim(std::string_view S) {
  while (!S.empty() && IsBlank(S.front())) S.remove_prefix(1);
  while (!S.empty() && IsBlank(S.back())) S.remove_suffix(1);
  return S;
}

// Editors on the handheld's desktop write one before the first section.
constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";

// A value ends at a NUL byte, as it would for every C string the value is handed to: a path
// built from it names the file that the system calls see.
std::string_view UpToNul(std::string_view S) {
  return S.substr(0, S.find('\0'));
}
// A written value ends where a reader's line would end, so that it never adds lines (a file
// name may hold a line break).
std::string_view UpToLineEnd(std::string_view S) {
  return S.substr(0, S.find_first_of(std::string_view("\0\r\n", 3)));
}

// The name of a "[Section]" line, or nothing for any other line.
std::optional<std::string_view> SectionOf(std::string_view Line) {
  Line = Trim(Line);
  if (Line.empty() || Line.front() != '[') return std::nullopt;
  auto close = Line.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  return Trim(Line.substr(1, close - 1));
}

struct TKeyLine {
  std::string_view Key;
  std::string_view Value;
};

// The key and value of a "Key=Value" line; nothing for sections, comments and other lines.
std::optional<TKeyLine> KeyOf(std::string_view Line) {
  std::string_view trimmed = Trim(Line);
  if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '[') return std::nullopt;
  auto eq = trimmed.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  std::string_view key = Trim(trimmed.substr(0, eq));
  if (key.empty()) return std::nullopt;
  return TKeyLine{key, Trim(UpToNul(trimmed.substr(eq + 1)))};
}

// Where a key stands: its line, and the line after which a new key of its section goes.
// Only the first section of a name counts, and in it the first key of a name.
struct TPlace {
  std::optional<std::size_t> KeyLine;
  std::optional<std::size_t> SectionLast; // the section's last key, or its header
};

TPlace Find(const std::vector<std::string>& Lines, std::string_view Section,
            std::string_view Ident) {
  TPlace place;
  for (std::size_t i = 0; i < Lines.size(); ++i) {
    if (auto name = SectionOf(Lines[i])) {
      if (place.SectionLast) break;
      if (SameText(*name, Section)) place.SectionLast = i;
    } else if (place.SectionLast) {
      if (auto key = KeyOf(Lines[i])) {
        place.SectionLast = i;
        if (!place.KeyLine && SameText(key->Key, Ident)) place.KeyLine = i;
      }
    }
  }
  return place;
}

std::string JoinLines(const std::vector<std::string>& Lines, bool Bom) {
  std::string text(Bom ? Utf8Bom : std::string_view());
  for (const auto& line : Lines) text += line + '\n';
  return text;
}

bool IsMissing(const std::string& Path) {
  struct stat st {};
  return ::stat(Path.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

// Whether Path is a regular file that holds exactly Bytes; false when it cannot be read.
bool FileHolds(const std::string& Path, const std::string& Bytes) {
  try {
    return ReadFileBytes(Path) == Bytes;
  } catch (const std::exception&) {
    return false;
  }
}

} // namespace

TIniFile::TIniFile(std::string FileName) : FFileName(std::move(FileName)) {
  if (!IsMissing(FFileName)) {
    std::string bytes = ReadFileBytes(FFileName);
    std::string_view text = bytes;
    // The mark is no part of the first line; it is written back as it was found.
    FBom = text.starts_with(Utf8Bom);
    if (FBom) text.remove_prefix(Utf8Bom.size());
    for (std::string_view line : SplitLines(text)) FLines.emplace_back(line);
  }
}

std::string TIniFile::ReadString(const std::string& Section, const std::string& Ident,
                                 const std::string& Default) const {
  auto place = Find(FLines, Section, Ident);
  if (!place.KeyLine) return Default;
  return std::string(KeyOf(FLines[*place.KeyLine])->Value);
}

int TIniFile::ReadInteger(const std::string& Section, const std::string& Ident, int Default) const {
  auto place = Find(FLines, Section, Ident);
  if (!place.KeyLine) return Default;
  std::int32_t value = 0;
  return TryStrToInt(KeyOf(FLines[*place.KeyLine])->Value, value) ? value : Default;
}

void TIniFile::WriteString(const std::string& Section, const std::string& Ident,
                           const std::string& Value) {
  const std::string value(UpToLineEnd(Value));
  std::vector<std::string> lines = FLines;
  auto place = Find(lines, Section, Ident);
  if (place.KeyLine) {
    // The key keeps the spelling the file gives it.
    std::string& line = lines[*place.KeyLine];
    line = std::string(KeyOf(line)->Key) + '=' + value;
  } else if (place.SectionLast) {
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(*place.SectionLast) + 1,
                 Ident + '=' + value);
  } else {
    if (!lines.empty() && !Trim(lines.back()).empty()) lines.emplace_back();
    lines.push_back('[' + Section + ']');
    lines.push_back(Ident + '=' + value);
  }
  const std::string bytes = JoinLines(lines, FBom);
  if (lines != FLines || !FileHolds(FFileName, bytes)) WriteFileAtomically(FFileName, bytes);
  FLines = std::move(lines);
}

void TIniFile::WriteInteger(const std::string& Section, const std::string& Ident, int Value) {
  WriteString(Section, Ident, std::to_string(Value));
}
