#include "platform/lcl/filectrl.h"

#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <algorithm>
#include <fnmatch.h>
#include <string>
#include <vector>

#include "platform/lcl/widgets_p.h"

namespace {

// Item data that marks a folder entry.
constexpr int FolderRole = Qt::UserRole + 1;

bool NameBefore(const QString& A, const QString& B) {
  int Order = QString::compare(A, B, Qt::CaseInsensitive);
  return Order != 0 ? Order < 0 : QString::compare(A, B, Qt::CaseSensitive) < 0;
}

// The mask's wildcard patterns, separated by ";".
std::vector<std::string> MaskPatterns(const std::string& Mask) {
  std::vector<std::string> Patterns;
  for (const QString& Part : ToQString(Mask).split(QLatin1Char(';'), Qt::SkipEmptyParts))
    Patterns.push_back(Part.trimmed().toStdString());
  return Patterns;
}

// "*" and "?" as in the handheld's masks, without regard to letter case; no escapes.
bool MatchesPattern(const std::string& Pattern, const QString& Name) {
  return ::fnmatch(Pattern.c_str(), Name.toStdString().c_str(), FNM_CASEFOLD | FNM_NOESCAPE) == 0;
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
  return List.item(Index)->data(FolderRole).toBool();
}

void TFileListBox::UpdateFileList() {
  QDir Dir(ToQString(IncludeTrailingPathDelimiter(FDirectory)));
  // Without QDir::Hidden and QDir::System, hidden entries, devices, sockets and broken links
  // stay out.
  QStringList Folders, Files;
  if (FFileType & ftDirectory)
    Folders = Dir.entryList(QDir::AllDirs | QDir::NoDotAndDotDot, QDir::NoSort);
  if (FFileType & ftNormal) {
    auto Patterns = MaskPatterns(FMask);
    for (const QString& Name : Dir.entryList(QDir::Files, QDir::NoSort))
      if (std::any_of(Patterns.begin(), Patterns.end(),
                      [&](const std::string& P) { return MatchesPattern(P, Name); }))
        Files.append(Name);
  }
  std::sort(Folders.begin(), Folders.end(), NameBefore);
  std::sort(Files.begin(), Files.end(), NameBefore);

  auto& List = static_cast<QListWidget&>(*Widget());
  List.clear();
  for (const QString& Name : Folders) {
    auto* Item = new QListWidgetItem(Name);
    Item->setData(FolderRole, true);
    List.addItem(Item);
  }
  for (const QString& Name : Files) List.addItem(Name);
}
