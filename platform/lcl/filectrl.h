// The file list box: a list box that lists the entries of one folder.
#pragma once

#include <string>

#include "platform/lcl/stdctrls.h"

// Which entries a file list box lists: a set of these flags.
using TFileType = unsigned;
constexpr TFileType ftNormal = 1;    // files
constexpr TFileType ftDirectory = 2; // sub-folders

// Lists the sub-folders (with ftDirectory) and the files matching Mask (with ftNormal) of
// Directory; hidden entries, dangling links, FIFOs, devices and sockets are left out. Entries
// are bare names, sub-folders first, each part in German alphabetical order (umlauts beside
// their base letters, letter case ignored). A name that is no UTF-8 shows the replacement
// character where a byte cannot be shown, and Items() gives its own bytes. The folder is read
// anew on every change of Directory, Mask or FileType, also when the new value equals the old
// one (the changes a form definition makes list nothing); a folder that cannot be read lists
// as empty.
class TFileListBox : public TListBox {
public:
  explicit TFileListBox(TComponent* AOwner);

  const std::string& Directory() const { return FDirectory; }
  // An empty folder name stands for the root folder.
  void SetDirectory(const std::string& Value);
  // Wildcards * and ?, letter case of ASCII letters ignored; several masks are separated by
  // ";".
  const std::string& Mask() const { return FMask; }
  void SetMask(const std::string& Value);
  TFileType FileType() const { return FFileType; }
  void SetFileType(TFileType Value);

  // True when item Index is a sub-folder, false when it is a file.
  bool IsFolder(int Index) const;
  // Reads the folder again.
  void UpdateFileList();

private:
  std::string FDirectory;
  std::string FMask = "*";
  TFileType FFileType = ftNormal;
  int FFolderCount = 0; // the sub-folders stand first
};
