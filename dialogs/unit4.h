// Unit Unit4: the file chooser "Dateiauswahl", through which the main window obtains the full
// path of a team-build file to open or a name to save under.
#pragma once

#include <string>
#include <vector>

#include "platform/lcl/filectrl.h"
#include "platform/lcl/forms.h"
#include "platform/lcl/stdctrls.h"

class TDirForm : public TForm {
public:
  using TForm::TForm;

  TButton* Accept = nullptr;
  TButton* GoUp = nullptr;
  // The path list: one entry per level of the current folder, the current one last.
  TComboBox* DirTree = nullptr;
  TEdit* FileNameEdit = nullptr;
  // Never shown: enumerates the current folder for ListBox.
  TFileListBox* FileListBox = nullptr;
  TListBox* ListBox = nullptr;
  // A pick in the path list is acted on; false while the list is built or walked.
  bool ComboReady = false;
  // True: an existing file to open; false: a name to save under.
  bool OpenMode = false;
  // The extension, with its dot, that every file listed ends in.
  std::string FileExtension;

  void FormCreate(TObject* Sender);
  void FormCloseQuery(TObject* Sender, bool& CanClose);
  void ListBoxClick(TObject* Sender);
  void AcceptClick(TObject* Sender);
  void DirTreeSelect(TObject* Sender);
  void GoUpClick(TObject* Sender);
  void FileListBoxClick(TObject* Sender);

  // Rebuilds the path list for the folder Dir.
  void RefreshComboBox(const std::string& Dir);
  // Lists the folder Dir in ListBox: "\" and the name of each sub-folder, then the files
  // that end in FileExtension.
  void CreateDirView(const std::string& Dir);

  // Each showing builds the path list and the listing anew, for BuildsDir and the
  // FileExtension of that showing.
  void SetVisible(bool Value) override;

protected:
  const TPublishedTable& Published() const override;

private:
  // Goes up to entry Picked of the path list, one level per entry below it.
  void GoUpTo(int Picked);
  // OK on a name that names no folder.
  void AcceptFile(const std::string& Path);
};

// The chooser window created last.
extern TDirForm* DirForm;

// What the chooser shares with the main window's unit Unit1: the current folder BuildsDir and
// the answer field ChosenFile of MainForm. Unit1 creates the chooser windows, so it links this
// unit and fills these in at its start; Unit4 needs nothing of Unit1 to build or link. The
// overwrite question's title is the caption of the application's main window.
struct TDirFormLink {
  std::string& (*BuildsDir)() = nullptr;
  std::string& (*ChosenFile)() = nullptr;
};
extern TDirFormLink DirFormLink;

// Unit start: registers the window's definition.
void RegisterDirForm();

// --- What needs no window.

// The entries of the path list for the folder Dir ("" and "/" are the root): the root's
// name, then each level below it, the k-th after 2k spaces.
std::vector<std::string> PathListEntries(const std::string& Dir);
// The folder above Dir; the root ("") is its own parent.
std::string ParentFolder(const std::string& Dir);
// The path a typed or tapped Name leads to from the folder Dir. A leading "\" (the mark of a
// folder entry) and a trailing "\" are dropped; the rest are levels separated by "/": "." and empty
// levels are dropped, ".." goes one level up but never above the root, and a name that starts with
// "/" starts at the root. The root is "", every other path "/" followed by its levels.
std::string ChosenPath(const std::string& Dir, const std::string& Name);
// True when Name may name a file: it is no folder entry (no leading or trailing "\") and its
// last level is a name, not empty, "." or "..".
bool NamesFile(const std::string& Name);
// True when Name ends in Extension, letter case significant; every name ends in "".
bool HasExtension(const std::string& Name, const std::string& Extension);
// The file that saving under Path writes: Path with Extension appended unless it ends in it.
// The chooser asks about this file, and the main window writes it.
std::string WithExtension(const std::string& Path, const std::string& Extension);
