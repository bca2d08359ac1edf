#include "platform/lcl/filectrl.h"

#include <QListWidget>
#include <algorithm>
#include <cstring>
#include <fnmatch.h>
#include <string>
#include <unicode/ucol.h>
#include <vector>

#include "platform/lcl/sortkeys_p.h"
#include "platform/lcl/widgets_p.h"
#include "platform/rtl/sysutils.h"

namespace {

// The mask's wildcard patterns, separated by ";".
std::vector<std::string> MaskPatterns(const std::string& Mask) {
  std::vector<std::string> Patterns;
  for (const QString& Part : ToQString(Mask).split(QLatin1Char(';'), Qt::SkipEmptyParts))
    Patterns.push_back(Part.trimmed().toStdString());
  return Patterns;
}

// "*" and "?" as in the handheld's masks, letter case of ASCII letters ignored; no escapes.
// The name's own bytes are matched, whatever their encoding.
bool MatchesPattern(const std::string& Pattern, const std::string& Name) {
  // The usual mask, "*" and a plain ending such as ".gtb", is compared at once: fnmatch would
  // first turn every name into wide characters.
  if (Pattern.starts_with('*')) {
    const std::string_view Ending = std::string_view(Pattern).substr(1);
    if (Ending.find_first_of("*?[") == std::string_view::npos)
      return Name.size() >= Ending.size() &&
             SameText(std::string_view(Name).substr(Name.size() - Ending.size()), Ending);
  }
  return ::fnmatch(Pattern.c_str(), Name.c_str(), FNM_CASEFOLD | FNM_NOESCAPE) == 0;
}

bool MatchesMask(const std::vector<std::string>& Patterns, const std::string& Name) {
  return std::any_of(Patterns.begin(), Patterns.end(),
                     [&](const std::string& Pattern) { return MatchesPattern(Pattern, Name); });
}

// Alphabetical order as a German reader expects it: umlauts beside their base letters, "ß"
// as "ss", letter case ignored (the collation's secondary strength).
class TNameCollator {
public:
  TNameCollator() {
    UErrorCode Status = U_ZERO_ERROR;
    FCollator = ucol_open("de_DE", &Status);
    if (U_FAILURE(Status)) FCollator = nullptr;
    if (FCollator) ucol_setStrength(FCollator, UCOL_SECONDARY);
  }
  ~TNameCollator() {
    if (FCollator) ucol_close(FCollator);
  }
  TNameCollator(const TNameCollator&) = delete;
  TNameCollator& operator=(const TNameCollator&) = delete;

  // Appends the sort key of Text to Keys (see AppendSortKey). Without a collator every key
  // is empty, and the names' bytes decide.
  void AppendKey(const QString& Text, std::string& Keys) const {
    if (!FCollator) return Keys.push_back('\0');
    const auto* Source = reinterpret_cast<const UChar*>(Text.utf16());
    const auto Length = static_cast<int32_t>(Text.size());
    AppendSortKey(Keys, 2 * Text.size() + 16, [&](std::uint8_t* Key, std::int32_t Room) {
      return ucol_getSortKey(FCollator, Source, Length, Key, Room);
    });
  }

private:
  UCollator* FCollator = nullptr;
};

const TNameCollator& NameCollator() {
  static const TNameCollator Collator;
  return Collator;
}

} // namespace

TFileListBox::TFileListBox(TComponent* AOwner) : TListBox(AOwner) {}

void TFileListBox::SetDirectory(const std::string& Value) {
  FDirectory = Value;
  UpdateFileList();
}

void TFileListBox::SetMask(const std::string& Value) {
  FMask = Value;
  UpdateFileList();
}

void TFileListBox::SetFileType(TFileType Value) {
  FFileType = Value;
  UpdateFileList();
}

bool TFileListBox::IsFolder(int Index) const {
  auto& List = static_cast<QListWidget&>(*Widget());
  if (Index < 0 || Index >= List.count())
    throw EStringListError("List index (" + std::to_string(Index) + ") out of bounds");
  return Index < FFolderCount;
}

void TFileListBox::UpdateFileList() {
  // A form definition sets the mask and the types one after the other; its file list boxes
  // are given their folders by the windows' code, which lists them then.
  if (Loading()) return;
  const std::vector<std::string> Patterns = MaskPatterns(FMask);
  // Each listed entry: its name's bytes at NameAt in Names, its text as shown, item Shown of
  // Texts, and its sort key at KeyAt in Keys. A few blocks, not a few objects per entry:
  // a folder may hold tens of thousands of files.
  struct TListed {
    std::uint32_t NameAt, NameSize, Shown;
    std::size_t KeyAt;
    bool Folder, NoUtf8;
  };
  std::vector<TListed> Listed;
  std::string Names, Keys;
  QStringList Texts;
  std::string Matched; // the name being matched, in a buffer that is reused
  ForEachFolderEntry(
      IncludeTrailingPathDelimiter(FDirectory), [&](std::string_view Name, bool IsFolder) {
        // Hidden entries stay out, as they do on the handheld.
        if (Name.front() == '.') return;
        if (IsFolder ? !(FFileType & ftDirectory)
                     : !(FFileType & ftNormal) || !MatchesMask(Patterns, Matched.assign(Name)))
          return;
        QString Shown = ToQString(Name);
        TListed Entry{std::uint32_t(Names.size()),
                      std::uint32_t(Name.size()),
                      std::uint32_t(Texts.size()),
                      Keys.size(),
                      IsFolder,
                      !IsUTF8(Name)};
        Names.append(Name);
        // The collator is opened with the first name to sort: an empty folder needs none.
        NameCollator().AppendKey(Shown, Keys);
        Texts.append(std::move(Shown));
        Listed.push_back(Entry);
      });
  const auto NameOf = [&Names](const TListed& E) {
    return std::string_view(Names).substr(E.NameAt, E.NameSize);
  };
  // Folders first; names the collation holds equal ("a" and "A") in the order of their bytes,
  // so that the order is total.
  std::sort(Listed.begin(), Listed.end(), [&](const TListed& A, const TListed& B) {
    if (A.Folder != B.Folder) return A.Folder;
    if (int Order = std::strcmp(Keys.data() + A.KeyAt, Keys.data() + B.KeyAt)) return Order < 0;
    return NameOf(A) < NameOf(B);
  });

  QStringList Sorted;
  Sorted.reserve(Texts.size());
  for (const TListed& Entry : Listed) Sorted.append(std::move(Texts[Entry.Shown]));
  auto& List = static_cast<QListWidget&>(*Widget());
  List.clear();
  List.addItems(Sorted);
  FFolderCount = 0;
  for (std::size_t i = 0; i < Listed.size(); ++i) {
    if (Listed[i].Folder) ++FFolderCount;
    // A name that is no UTF-8 shows the replacement character and keeps its bytes beside.
    if (Listed[i].NoUtf8)
      List.item(static_cast<int>(i))->setData(TextBytesRole, BytesOf(NameOf(Listed[i])));
  }
}
