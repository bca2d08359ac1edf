/*
 * Runs a file chooser whose shown folder lives in the BuildsDir string that DirFormLink reaches;
 * an accepted path is written to the linked ChosenFile before the window closes. Helpers that need
 * no window build the level entries of the folder box, join a typed name onto the current folder,
 * and test names and extensions. FormCreate and each new showing rebuild the folder box and the
 * listing from BuildsDir. AcceptClick either enters a folder or accepts a file, while GoUpClick or
 * a pick in the folder box trims BuildsDir level by level; ComboReady stays false while the folder
 * box is rebuilt or trimmed.
 */
#include "dialogs/unit4.h"

#include <string_view>

#include "platform/rtl/resources.h"
#include "platform/rtl/sysutils.h"
#include "texts/tarvilmobileconstants.h"

#include "unit4_form.h"

TDirForm* DirForm = nullptr;
// Its two function pointers give the shared folder and chosen-file strings; while either is null,
// every window step that reads it raises through Linked.
TDirFormLink DirFormLink;

namespace {

// The mark before a sub-folder's name in the listing.
constexpr char FolderMark = '\\';

// Hands back the linked string by reference, so an assignment through BuildsDir or ChosenFile
// changes the shared value itself.
std::string& Linked(std::string& (*Shared)()) {
  if (!Shared) throw EInvalidOperation("The file chooser is not linked to the main window");
  return Shared();
}

std::string& BuildsDir() {
  return Linked(DirFormLink.BuildsDir);
}

std::string& ChosenFile() {
  return Linked(DirFormLink.ChosenFile);
}

// Empty when there is no application or main form, so the overwrite question can still be asked.
std::string MainCaption() {
  return Application && Application->MainForm() ? Application->MainForm()->Caption()
                                                : std::string();
}

// The name as a level of the current folder: without the leading mark of a folder entry and
// without one trailing "\", which also marks a folder.
std::string_view WithoutFolderMarks(std::string_view Name) {
  if (!Name.empty() && Name.front() == FolderMark) Name.remove_prefix(1);
  if (!Name.empty() && Name.back() == FolderMark) Name.remove_suffix(1);
  return Name;
}

// The levels of a path or name between its "/" separators, empty ones included.
std::vector<std::string_view> Levels(std::string_view Path) {
  std::vector<std::string_view> Result;
  for (std::size_t Start = 0;;) {
    // With no "/" left, End is npos and substr takes the rest: "/a//b" gives "", "a", "" and "b".
    std::size_t End = Path.find('/', Start);
    Result.push_back(Path.substr(Start, End - Start));
    if (End == std::string_view::npos) return Result;
    Start = End + 1;
  }
}

// Walks the levels of Name from the folder whose levels Path holds.
void Walk(std::vector<std::string_view>& Path, std::string_view Name) {
  for (std::string_view Level : Levels(Name)) {
    // A ".." at the top is dropped, so the walk never climbs above the root; empty and "." levels
    // change nothing.
    if (Level == "..") {
      if (!Path.empty()) Path.pop_back();
    } else if (!Level.empty() && Level != ".") {
      Path.push_back(Level);
    }
  }
}

} // namespace

// --- What needs no window

std::vector<std::string> PathListEntries(const std::string& Dir) {
  // The root's name stands as the first level, so that the root too gets an entry.
  std::string S =
      "/" + std::string(tarvilmobileconstants::rootdir) + ExcludeTrailingPathDelimiter(Dir);
  std::vector<std::string> Entries;
  // Each turn makes the last level the new first entry and indents the earlier ones by two spaces:
  // Dir "/a/b" gives the root's name, "  a" and "    b", the current folder last.
  while (S.size() > 1) {
    for (std::string& Entry : Entries) Entry.insert(0, "  ");
    Entries.insert(Entries.begin(), ExtractFileName(S));
    S = ExcludeTrailingPathDelimiter(ExtractFilePath(S));
  }
  return Entries;
}

std::string ParentFolder(const std::string& Dir) {
  return ExcludeTrailingPathDelimiter(ExtractFilePath(Dir));
}

// Dir "/a/b" with name "../c" gives "/a/c"; the folder entry "\sub" is stripped to "sub" and gives
// "/a/b/sub"; a name beginning with "/" is walked from the root alone.
std::string ChosenPath(const std::string& Dir, const std::string& Name) {
  const std::string_view Typed = WithoutFolderMarks(Name);
  std::vector<std::string_view> Path;
  if (!Typed.starts_with('/')) Walk(Path, Dir);
  Walk(Path, Typed);
  std::string Result;
  for (std::string_view Level : Path) Result.append("/").append(Level);
  return Result;
}

// The last level decides: "", "a/", "x/." and "x/.." name no file, and neither does any name
// beginning or ending with the folder mark.
bool NamesFile(const std::string& Name) {
  if (!Name.empty() && (Name.front() == FolderMark || Name.back() == FolderMark)) return false;
  const std::string_view Last = Levels(Name).back();
  return !Last.empty() && Last != "." && Last != "..";
}

// A plain suffix test with case kept, so "x.EXT" lacks ".ext"; an empty Extension matches every
// name.
bool HasExtension(const std::string& Name, const std::string& Extension) {
  return std::string_view(Name).ends_with(Extension);
}

// "b.ext" stays as it is, "b" becomes "b.ext".
std::string WithExtension(const std::string& Path, const std::string& Extension) {
  return HasExtension(Path, Extension) ? Path : Path + Extension;
}

// --- The window

void TDirForm::FormCreate(TObject* /*Sender*/) {
  RefreshComboBox(BuildsDir());
  CreateDirView(BuildsDir());
}

void TDirForm::SetVisible(bool Value) {
  // Files added since the last showing appear, and the listing applies this showing's
  // FileExtension.
  if (Value && !Visible()) {
    RefreshComboBox(BuildsDir());
    CreateDirView(BuildsDir());
  }
  TForm::SetVisible(Value);
}

void TDirForm::RefreshComboBox(const std::string& Dir) {
  // While false, a DirTreeSelect raised by the rebuild returns in GoUpTo without trimming
  // BuildsDir.
  ComboReady = false;
  TStrings& Entries = DirTree->Items();
  Entries.Clear();
  for (const std::string& Entry : PathListEntries(Dir)) Entries.Add(Entry);
  // The last entry is the current folder; picking an earlier one trims back to it.
  DirTree->SetItemIndex(Entries.Count() - 1);
  DirTree->SetDropDownCount(8);
  ComboReady = true;
}

void TDirForm::CreateDirView(const std::string& Dir) {
  FileListBox->SetDirectory(Dir); // reads the folder afresh; one it cannot read lists as empty
  const TStrings& Found = FileListBox->Items();
  TStringList Entries;
  for (int i = 0; i < Found.Count(); ++i) {
    std::string Name = Found.Get(i);
    // Folders are listed whatever their name, behind the mark that WithoutFolderMarks and
    // NamesFile look for; files only when they end in FileExtension.
    if (FileListBox->IsFolder(i))
      Entries.Add(FolderMark + Name);
    else if (HasExtension(Name, FileExtension))
      Entries.Add(Name);
  }
  TStrings& Shown = ListBox->Items();
  Shown.BeginUpdate();
  Shown.Clear();
  Shown.AddStrings(Entries);
  Shown.EndUpdate();
  // No entry stays picked, so an index from the previous folder cannot fill the name field.
  ListBox->SetItemIndex(-1);
}

void TDirForm::ListBoxClick(TObject* /*Sender*/) {
  const int Index = ListBox->ItemIndex();
  // With no entry picked nothing changes; a folder entry is copied with its mark, which ChosenPath
  // strips.
  if (Index >= 0) FileNameEdit->SetText(ListBox->Items().Get(Index));
}

void TDirForm::AcceptClick(TObject* /*Sender*/) {
  const std::string Name = FileNameEdit->Text();
  const std::string Path = ChosenPath(BuildsDir(), Name);
  // An existing folder is entered, not accepted: it becomes BuildsDir, both views are rebuilt and
  // the name field is cleared.
  if (DirectoryExists(Path)) {
    BuildsDir() = Path;
    RefreshComboBox(Path);
    CreateDirView(Path);
    FileNameEdit->SetText("");
    return;
  }
  // An empty name, a folder entry or a name ending in a folder level never accepts a file.
  if (NamesFile(Name)) AcceptFile(Path);
}

void TDirForm::AcceptFile(const std::string& Path) {
  // Opening needs the file to exist as typed; saving checks the name with FileExtension added and
  // asks before replacing it. Either way ChosenFile gets Path without the added extension.
  if (OpenMode) {
    if (!FileExists(Path)) return;
  } else {
    const std::string Target = WithExtension(Path, FileExtension);
    if (FileExists(Target) &&
        Application->MessageBox(tarvilmobileconstants::overwrite, MainCaption(), MB_YESNO) != IDYES)
      return;
  }
  ChosenFile() = Path;
  Close();
}

void TDirForm::DirTreeSelect(TObject* /*Sender*/) {
  GoUpTo(DirTree->ItemIndex());
}

void TDirForm::GoUpClick(TObject* /*Sender*/) {
  const int Count = DirTree->Items().Count();
  // With only the root's entry there is no level above; otherwise the entry before the last is the
  // parent.
  if (Count <= 1) return;
  DirTree->SetItemIndex(Count - 2);
  GoUpTo(Count - 2);
}

void TDirForm::GoUpTo(int Picked) {
  TStrings& Entries = DirTree->Items();
  // Only an entry above the current folder trims anything; picking the current folder itself, or
  // any pick during a rebuild, returns at once.
  if (!ComboReady || Entries.Count() <= 1 || Picked < 0 || Picked >= Entries.Count() - 1) return;
  ComboReady = false;
  // Each deleted entry drops one level from BuildsDir: with entries for the root, a, b and c,
  // Picked 1 removes c and b and leaves BuildsDir two levels shorter.
  while (Entries.Count() - 1 > Picked) {
    Entries.Delete(Entries.Count() - 1);
    BuildsDir() = ParentFolder(BuildsDir());
  }
  ComboReady = true;
  CreateDirView(BuildsDir());
}

void TDirForm::FormCloseQuery(TObject* /*Sender*/, bool& CanClose) {
  // Closing is never refused.
  CanClose = true;
}

void TDirForm::FileListBoxClick(TObject* /*Sender*/) {}

const TPublishedTable& TDirForm::Published() const {
  // Built on the first call; links the names the form definition may use to the seven handlers and
  // the six control fields.
  static const TPublishedTable Table =
      TPublishedTable::Of<TDirForm>("TDirForm",
                                    {{"FormCreate", &TDirForm::FormCreate},
                                     {"FormCloseQuery", &TDirForm::FormCloseQuery},
                                     {"ListBoxClick", &TDirForm::ListBoxClick},
                                     {"AcceptClick", &TDirForm::AcceptClick},
                                     {"DirTreeSelect", &TDirForm::DirTreeSelect},
                                     {"GoUpClick", &TDirForm::GoUpClick},
                                     {"FileListBoxClick", &TDirForm::FileListBoxClick}},
                                    {{"Accept", &TDirForm::Accept},
                                     {"GoUp", &TDirForm::GoUp},
                                     {"DirTree", &TDirForm::DirTree},
                                     {"FileNameEdit", &TDirForm::FileNameEdit},
                                     {"FileListBox", &TDirForm::FileListBox},
                                     {"ListBox", &TDirForm::ListBox}});
  return Table;
}

void RegisterDirForm() {
  RegisterResource("TDirForm", "FORMDATA", unit4_form_view());
}
