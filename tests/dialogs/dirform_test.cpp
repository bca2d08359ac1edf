// The file chooser "Dateiauswahl": its path list, listing and answers, driven through the test
// driver over a temporary folder tree, with scripted modal showings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "dialogs/unit4.h"
#include "platform/lcl/testdriver.h"
#include "platform/rtl/sysutils.h"
#include "texts/tarvilmobileconstants.h"

namespace {

using TLines = std::vector<std::string>;

// --- What needs no window

TEST(DirFormPaths, ThePathListHoldsTheRootAndEveryLevelBelowIt) {
  const std::vector<std::pair<std::string, TLines>> Cases = {
      {"", {"Mein Gerät"}},
      {"/", {"Mein Gerät"}},
      {"/Storage Card", {"Mein Gerät", "  Storage Card"}},
      {"/Storage Card/builds", {"Mein Gerät", "  Storage Card", "    builds"}},
      {"/Storage Card/builds/", {"Mein Gerät", "  Storage Card", "    builds"}},
      {"/a/b/c/d", {"Mein Gerät", "  a", "    b", "      c", "        d"}},
  };
  for (const auto& [Dir, Entries] : Cases) EXPECT_EQ(PathListEntries(Dir), Entries) << Dir;

  // Going up deletes one entry per level: the parent of a level has one entry less.
  for (const std::string Dir : {"/a/b/c/d", "/Storage Card", ""}) {
    SCOPED_TRACE(Dir);
    TLines Below = PathListEntries(Dir);
    if (Below.size() > 1) Below.pop_back();
    EXPECT_EQ(PathListEntries(ParentFolder(Dir)), Below);
  }
  EXPECT_EQ(ParentFolder("/Storage Card/builds"), "/Storage Card");
  EXPECT_EQ(ParentFolder("/Storage Card"), "") << "directly under the root";
  EXPECT_EQ(ParentFolder(""), "") << "the root is its own parent";
}

struct TTypedCase {
  std::string Dir;
  std::string Name;
  std::string Path;
  bool File; // may name a file
};

TEST(DirFormPaths, ATypedNameIsReadAsLevelsFromTheCurrentFolder) {
  const TTypedCase Cases[] = {
      {"/a/b", "kader", "/a/b/kader", true},
      {"/a/b", "kader.gtb", "/a/b/kader.gtb", true},
      {"/a/b", "\\Archiv", "/a/b/Archiv", false}, // a folder entry of the listing
      {"/a/b", "Archiv\\", "/a/b/Archiv", false}, // a trailing mark of a folder
      {"/a/b", "\\Archiv\\", "/a/b/Archiv", false},
      {"/a/b", "x/y\\", "/a/b/x/y", false},
      {"/a/b", "\\", "/a/b", false},
      {"/a/b", "", "/a/b", false},
      {"", "", "", false},
      {"", "kader", "/kader", true},
      {"/a/b", ".", "/a/b", false},
      {"/a/b", "./x/./y", "/a/b/x/y", true},
      {"/a/b", "x//y", "/a/b/x/y", true},
      {"/a/b", "x/", "/a/b/x", false},
      {"/a/b", "..", "/a", false},
      {"/a/b", "../c", "/a/c", true},
      {"/a/b", "x/..", "/a/b", false},
      {"/a", "../../../..", "", false}, // never above the root
      {"/a/b", "/", "", false},
      {"/a/b", "/c/d", "/c/d", true},
      {"/a/b", "/c/../d", "/d", true},
  };
  for (const TTypedCase& Case : Cases) {
    SCOPED_TRACE(Case.Dir + " + " + Case.Name);
    EXPECT_EQ(ChosenPath(Case.Dir, Case.Name), Case.Path);
    EXPECT_EQ(NamesFile(Case.Name), Case.File);
  }
}

TEST(DirFormPaths, TheExtensionIsComparedWithLetterCase) {
  EXPECT_TRUE(HasExtension("A.gtb", ".gtb"));
  EXPECT_TRUE(HasExtension(".gtb", ".gtb"));
  EXPECT_FALSE(HasExtension("c.GTB", ".gtb"));
  EXPECT_FALSE(HasExtension("gtb", ".gtb"));
  EXPECT_FALSE(HasExtension("kader.gtb.bak", ".gtb"));
  EXPECT_TRUE(HasExtension("d.txt", "")) << "an empty extension admits every file";
}

// --- The window

// Client coordinates in the chooser window: the path list, "^", the field, OK.
constexpr int PathListX = 100, PathListY = 17;
constexpr int GoUpX = 219, GoUpY = 18;
constexpr int EditX = 80, EditY = 158;
constexpr int OkX = 194, OkY = 158;
// Rows of the list are 11 pixels high, the first one pixel below the list's top.
constexpr int RowX = 60;
constexpr int RowY(int Row) {
  return 35 + 11 * Row;
}

// What Unit1 holds for the chooser: its current folder and the main window's answer field.
std::string SharedBuildsDir;
std::string SharedChosenFile;

// The path list of Folder, built from its levels as the file system names them.
TLines ExpectedPathList(const std::string& Folder) {
  TLines Entries{std::string(tarvilmobileconstants::rootdir)};
  std::string Indent;
  for (const auto& Level : std::filesystem::path(Folder).relative_path()) {
    Indent += "  ";
    Entries.push_back(Indent + Level.string());
  }
  return Entries;
}

TLines ItemsOf(TStrings& Items) {
  TLines Lines;
  for (int i = 0; i < Items.Count(); ++i) Lines.push_back(Items[i]);
  return Lines;
}

class DirFormTest : public ::testing::Test {
protected:
  void SetUp() override {
    SharedBuildsDir.clear();
    SharedChosenFile.clear();
    DirFormLink.BuildsDir = []() -> std::string& { return SharedBuildsDir; };
    DirFormLink.ChosenFile = []() -> std::string& { return SharedChosenFile; };
    RegisterDirForm();
    // The chooser opens over a main window, whose caption titles the overwrite question.
    Application->CreateForm(Main);
    Main->SetCaption("Tarvil mobile");
    Main->SetClientWidth(240);
    Main->SetClientHeight(268);
    Tree = Driver.MakeFolder("tree");
  }
  void TearDown() override {
    DirForm = nullptr;
    DirFormLink = {};
  }

  // A new chooser window whose current folder is Folder.
  TDirForm& Create(const std::string& Folder) {
    SharedBuildsDir = Folder;
    Application->CreateForm(DirForm);
    return *DirForm;
  }
  // Shows the chooser as the main window's commands do, once its script has been said.
  void ShowModal(bool OpenMode) {
    DirForm->OpenMode = OpenMode;
    DirForm->FileExtension = ".gtb";
    SharedChosenFile.clear();
    DirForm->ShowModal();
  }

  static TLines PathList() { return ItemsOf(DirForm->DirTree->Items()); }
  static TLines Listing() { return ItemsOf(DirForm->ListBox->Items()); }
  static std::string Field() { return DirForm->FileNameEdit->Text(); }
  // The path list shows the levels of BuildsDir, the last one selected.
  static void ExpectPathListOf(const std::string& Folder) {
    EXPECT_EQ(SharedBuildsDir, Folder);
    EXPECT_EQ(PathList(), ExpectedPathList(Folder));
    EXPECT_EQ(DirForm->DirTree->ItemIndex(), DirForm->DirTree->Items().Count() - 1);
  }
  // Types Text into the emptied field.
  static void TypeName(TModalScript& Script, const std::string& Text) {
    Script.Do([] { DirForm->FileNameEdit->SetText(""); }).Tap(EditX, EditY).Type(Text);
  }
  void PickPathEntry(TModalScript& Script, const std::string& Entry) {
    Script.Tap(PathListX, PathListY).Do([this, Entry] {
      EXPECT_TRUE(Driver.TapPopupEntry(Entry)) << Entry;
    });
  }

  TTestDriver Driver;
  TForm* Main = nullptr;
  std::string Tree;
};

TEST_F(DirFormTest, TheWindowFollowsItsDefinition) {
  Create(Tree);
  TDirForm& F = *DirForm;
  EXPECT_EQ(F.Name(), "DirForm");
  EXPECT_EQ(F.Caption(), "Dateiauswahl");
  EXPECT_EQ(F.BorderStyle(), TFormBorderStyle::bsDialog);
  EXPECT_EQ(F.ClientWidth(), 238);
  EXPECT_EQ(F.ClientHeight(), 176);
  EXPECT_EQ(F.Menu(), nullptr);
  EXPECT_EQ(std::abs(F.Font().Height), 9);

  struct TPlace {
    TWinControl* Control;
    int Left, Top, Width, Height, TabOrder;
  };
  const TPlace Places[] = {
      {F.DirTree, 8, 8, 200, 19, 4},        {F.GoUp, 209, 8, 21, 20, 3},
      {F.ListBox, 8, 29, 222, 119, 5},      {F.FileListBox, 8, 29, 222, 119, 0},
      {F.FileNameEdit, 8, 149, 150, 19, 1}, {F.Accept, 159, 149, 71, 19, 2},
  };
  for (const TPlace& P : Places) {
    SCOPED_TRACE(P.Control->Name());
    EXPECT_EQ((std::vector{P.Control->Left(), P.Control->Top(), P.Control->Width(),
                           P.Control->Height(), P.Control->TabOrder()}),
              (std::vector{P.Left, P.Top, P.Width, P.Height, P.TabOrder}));
    EXPECT_EQ(std::abs(P.Control->Font().Height), 9);
  }
  EXPECT_EQ(F.DirTree->ItemHeight(), 11);
  EXPECT_EQ(F.DirTree->DropDownCount(), 8);
  EXPECT_EQ(F.GoUp->Caption(), "^");
  EXPECT_EQ(F.Accept->Caption(), "OK");
  EXPECT_FALSE(F.ListBox->Sorted());
  EXPECT_FALSE(F.FileListBox->Visible());
  EXPECT_EQ(F.FileListBox->Mask(), "*.gtb");
  EXPECT_EQ(F.FileListBox->FileType(), ftDirectory | ftNormal);
  EXPECT_EQ(F.FileNameEdit->Text(), "");
  EXPECT_EQ(F.ActiveControl(), F.ListBox);
  // The fields' values in a new window.
  EXPECT_TRUE(F.ComboReady) << "the path list has been built";
  EXPECT_FALSE(F.OpenMode);
  EXPECT_EQ(F.FileExtension, "");

  // Shown: the list has the focus, the file list box stays hidden, and the window stands
  // centred over the main window.
  Driver.Show(*Main);
  Driver.WhenModal()
      .Do([&] {
        EXPECT_TRUE(F.ListBox->Focused());
        EXPECT_FALSE(F.FileListBox->Visible());
      })
      .Close();
  ShowModal(true);
  ASSERT_EQ(Driver.ModalsSeen().size(), 1u);
  const TRect Over = Driver.ScreenBounds(*Main);
  const TRect Shown = Driver.ModalsSeen()[0].Bounds;
  EXPECT_EQ(Shown.Width(), 238);
  EXPECT_LE(std::abs((Shown.Left + Shown.Right) - (Over.Left + Over.Right)), 2);
  EXPECT_LE(std::abs((Shown.Top + Shown.Bottom) - (Over.Top + Over.Bottom)), 2);
}

TEST_F(DirFormTest, WithoutTheLinkToTheMainWindowNoWindowIsMade) {
  DirFormLink = {};
  EXPECT_THROW(Application->CreateForm(DirForm), EInvalidOperation);
  EXPECT_EQ(DirForm, nullptr);
}

TEST_F(DirFormTest, UpGoesOneLevelAtATimeToTheRootAndNoFurther) {
  const std::string Deep = Driver.MakeFolder("tree/a/b/c");
  Create(Deep);
  ExpectPathListOf(Deep);
  EXPECT_EQ(Listing(), TLines{});

  TModalScript& Script = Driver.WhenModal();
  std::string Folder = Deep;
  while (!Folder.empty()) {
    const std::string Below = ExtractFileName(Folder);
    Folder = ParentFolder(Folder);
    Script.Tap(GoUpX, GoUpY).Do([Folder, Below] {
      SCOPED_TRACE(Folder);
      ExpectPathListOf(Folder);
      const TLines Shown = Listing();
      EXPECT_NE(std::find(Shown.begin(), Shown.end(), "\\" + Below), Shown.end())
          << "the folder left is listed in its parent";
    });
  }
  // At the root: "Mein Gerät" alone, and "^" changes nothing.
  TLines AtRoot;
  Script.Screenshot("dirform_root")
      .Do([&] { AtRoot = Listing(); })
      .Tap(GoUpX, GoUpY)
      .Do([&] {
        ExpectPathListOf("");
        EXPECT_EQ(PathList(), TLines{"Mein Gerät"});
        EXPECT_EQ(Listing(), AtRoot);
        for (const std::string& Entry : AtRoot) EXPECT_EQ(Entry.front(), '\\') << Entry;
      })
      .Close();
  ShowModal(true);
  EXPECT_EQ(SharedChosenFile, "");
  EXPECT_EQ(SharedBuildsDir, "") << "the folder the user went to stays";
}

TEST_F(DirFormTest, PickingAPathEntryGoesUpToThatLevel) {
  const std::string Deep = Driver.MakeFolder("tree/a/b/c/d");
  Create(Deep);
  const TLines Entries = PathList();
  ASSERT_GE(Entries.size(), 6u);

  // The entry of the current folder changes nothing; "Mein Gerät" deletes every entry below.
  TModalScript& Script = Driver.WhenModal();
  PickPathEntry(Script, Entries.back());
  Script.Do([&] {
    ExpectPathListOf(Deep);
    EXPECT_EQ(Listing(), TLines{});
  });
  PickPathEntry(Script, "Mein Gerät");
  Script.Do([] { ExpectPathListOf(""); }).Close();
  ShowModal(false);
  EXPECT_EQ(SharedChosenFile, "");

  // A level in between; the field is not touched.
  Create(Deep);
  TModalScript& Again = Driver.WhenModal();
  TypeName(Again, "kader");
  PickPathEntry(Again, Entries[Entries.size() - 4]);
  Again
      .Do([&] {
        ExpectPathListOf(Tree + "/a");
        EXPECT_EQ(Listing(), TLines{"\\b"});
        EXPECT_EQ(Field(), "kader");
      })
      .Close();
  ShowModal(true);
}

TEST_F(DirFormTest, TheListingShowsSubFoldersThenTheFilesOfTheExtension) {
  Driver.MakeFolder("tree/Archiv");
  Driver.MakeFolder("tree/Turniere");
  for (const char* Name : {"b.gtb", "A.gtb", "c.GTB", "d.txt"})
    Driver.WriteFile(std::string("tree/") + Name, "x");
  // A new window has no extension yet: every file of the mask is listed.
  Create(Tree);
  EXPECT_EQ(Listing(), (TLines{"\\Archiv", "\\Turniere", "A.gtb", "b.gtb", "c.GTB"}));
  EXPECT_EQ(DirForm->ListBox->ItemIndex(), -1);

  // First shown by "Speichern unter": the extension of that showing applies.
  Driver.WhenModal()
      .Do([] {
        EXPECT_EQ(Listing(), (TLines{"\\Archiv", "\\Turniere", "A.gtb", "b.gtb"}));
        EXPECT_EQ(DirForm->ListBox->ItemIndex(), -1);
      })
      .Screenshot("dirform_folder")
      .Close();
  ShowModal(false);
}

TEST_F(DirFormTest, TappingAFolderAndOkEntersIt) {
  Driver.WriteFile("tree/Archiv/x.gtb", "x");
  Driver.WriteFile("tree/A.gtb", "x");
  Create(Tree);
  const size_t Levels = PathList().size();
  Driver.WhenModal()
      .Tap(RowX, RowY(0))
      .Do([&] {
        EXPECT_EQ(Field(), "\\Archiv");
        ExpectPathListOf(Tree); // a tap enters nothing
      })
      .Tap(OkX, OkY)
      .Do([&] {
        ExpectPathListOf(Tree + "/Archiv");
        EXPECT_EQ(PathList().size(), Levels + 1);
        EXPECT_EQ(PathList().back(), std::string(2 * Levels, ' ') + "Archiv");
        EXPECT_EQ(Field(), "");
        EXPECT_EQ(Listing(), TLines{"x.gtb"});
        Driver.WriteFile("tree/Archiv/y.gtb", "x");
      })
      // OK with an empty field lists the folder again.
      .Tap(OkX, OkY)
      .Do([&] {
        ExpectPathListOf(Tree + "/Archiv");
        EXPECT_EQ(Listing(), (TLines{"x.gtb", "y.gtb"}));
        EXPECT_TRUE(DirForm->Visible());
      })
      .Close();
  ShowModal(true);
  EXPECT_EQ(SharedChosenFile, "");
}

TEST_F(DirFormTest, OpenModeAcceptsAnExistingFileOnly) {
  Driver.WriteFile("tree/A.gtb", "x");
  Driver.WriteFile("tree/kader.gtb", "x");
  Create(Tree);
  TModalScript& Script = Driver.WhenModal();
  for (const std::string Missing : {"fehlt.gtb", "kader", "\\A.gtb"}) {
    TypeName(Script, Missing);
    Script.Tap(OkX, OkY).Do([Missing] {
      SCOPED_TRACE(Missing);
      EXPECT_TRUE(DirForm->Visible());
      EXPECT_EQ(Field(), Missing) << "the field holds its text";
      EXPECT_EQ(SharedChosenFile, "");
    });
  }
  Script.Tap(RowX, RowY(0)).Do([] { EXPECT_EQ(Field(), "A.gtb"); }).Tap(OkX, OkY);
  ShowModal(true);
  EXPECT_EQ(SharedChosenFile, Tree + "/A.gtb");
  EXPECT_FALSE(DirForm->Visible());
  EXPECT_EQ(SharedBuildsDir, Tree);
  EXPECT_EQ(Driver.ModalsSeen().size(), 1u) << "no message on a missing file";
}

TEST_F(DirFormTest, SaveModeAsksBeforeAnExistingFileIsAccepted) {
  const std::string Existing = Driver.WriteFile("tree/kader.gtb", "alt");
  Create(Tree);
  TModalScript& Script = Driver.WhenModal();
  TypeName(Script, "kader");
  Script.Tap(OkX, OkY)
      .Do([] {
        EXPECT_TRUE(DirForm->Visible()) << "No keeps the window";
        EXPECT_EQ(Field(), "kader");
        EXPECT_EQ(SharedChosenFile, "");
      })
      .Tap(OkX, OkY);
  Driver.WhenModal().Screenshot("dirform_overwrite").PressButton("Nein");
  Driver.WhenModal().PressButton("Ja");
  ShowModal(false);
  EXPECT_EQ(SharedChosenFile, Tree + "/kader") << "without the extension";
  EXPECT_FALSE(DirForm->Visible());

  ASSERT_EQ(Driver.ModalsSeen().size(), 3u);
  for (size_t i : {1u, 2u}) {
    EXPECT_EQ(Driver.ModalsSeen()[i].Caption, "Tarvil mobile");
    EXPECT_EQ(Driver.ModalsSeen()[i].Text, "Möchtest du die Datei überschreiben?\n\n\n\n");
    EXPECT_LE(Driver.ModalsSeen()[i].Bounds.Width(), 240);
  }
  EXPECT_EQ(ReadFileBytes(Existing), "alt") << "the chooser writes nothing";
}

struct TSaveCase {
  std::vector<std::string> Files;
  std::string Typed;
  bool Asks;
};

TEST_F(DirFormTest, SaveModeAsksAboutTheFileThatSavingWrites) {
  const TSaveCase Cases[] = {
      {{"kader"}, "kader", false}, // only kader.gtb would be written
      {{"kader.gtb"}, "kader.gtb", true},
      {{"kader.GTB"}, "kader.GTB", false}, // saving writes kader.GTB.gtb
      {{"kader.GTB.gtb"}, "kader.GTB", true},
      {{}, "neu", false},
      {{"sub/kader.gtb"}, "sub/kader", true}, // a level typed into a sub-folder
  };
  int Number = 0;
  for (const TSaveCase& Case : Cases) {
    SCOPED_TRACE(Case.Typed);
    const std::string Folder = Driver.MakeFolder("tree/case" + std::to_string(++Number));
    for (const std::string& File : Case.Files)
      Driver.WriteFile("tree/case" + std::to_string(Number) + "/" + File, "alt");
    Create(Folder);
    const size_t Seen = Driver.ModalsSeen().size();
    TModalScript& Script = Driver.WhenModal();
    TypeName(Script, Case.Typed);
    Script.Tap(OkX, OkY);
    if (Case.Asks) Driver.WhenModal().PressButton("Ja");
    ShowModal(false);
    EXPECT_EQ(SharedChosenFile, Folder + "/" + Case.Typed);
    EXPECT_EQ(Driver.ModalsSeen().size(), Seen + (Case.Asks ? 2 : 1));
    EXPECT_EQ(SharedBuildsDir, Folder);
  }
}

TEST_F(DirFormTest, ATypedFolderIsEnteredAndNeverTheAnswer) {
  Driver.WriteFile("tree/Archiv/x.gtb", "x");
  for (bool Open : {true, false}) {
    SCOPED_TRACE(Open ? "open" : "save");
    Create(Tree);
    TModalScript& Script = Driver.WhenModal();
    TypeName(Script, "Archiv");
    Script.Tap(OkX, OkY).Do([&] {
      ExpectPathListOf(Tree + "/Archiv");
      EXPECT_EQ(Field(), "");
      EXPECT_TRUE(DirForm->Visible());
    });
    // Names that end in a folder level, and the entry of a folder that is gone, accept nothing.
    for (const std::string Name : {"fehlt/", "\\Weg", "."}) {
      TypeName(Script, Name);
      Script.Tap(OkX, OkY).Do([&, Name] {
        SCOPED_TRACE(Name);
        EXPECT_TRUE(DirForm->Visible());
        EXPECT_EQ(SharedChosenFile, "");
        ExpectPathListOf(Tree + "/Archiv");
      });
    }
    // The title bar's close: no answer, and the folder the user went to stays.
    Script.Close();
    ShowModal(Open);
    EXPECT_EQ(SharedChosenFile, "");
    EXPECT_EQ(SharedBuildsDir, Tree + "/Archiv");
  }
}

// Names written by a Latin-1 system are no UTF-8: they are listed, entered, opened and saved
// under by their own bytes.
TEST_F(DirFormTest, NamesThatAreNoUtf8AreOpenedEnteredAndSavedByTheirBytes) {
  const std::string Folder = "Ordn\xE9"
                             "r",
                    File = "k\xE4"
                           "der.gtb";
  Driver.WriteFile("tree/" + Folder + "/alt.gtb", "x");
  Driver.WriteFile("tree/" + File, "x");
  Driver.WriteFile("tree/Zebra.gtb", "x");
  Create(Tree);
  EXPECT_EQ(Listing(), (TLines{"\\" + Folder, File, "Zebra.gtb"}));
  Driver.WhenModal()
      .Tap(RowX, RowY(1))
      .Do([&] { EXPECT_EQ(Field(), File); })
      .Screenshot("dirform_latin1_names")
      .Tap(OkX, OkY);
  ShowModal(true);
  EXPECT_EQ(SharedChosenFile, Tree + "/" + File);

  Driver.WhenModal()
      .Tap(RowX, RowY(0))
      .Tap(OkX, OkY)
      .Do([&] {
        ExpectPathListOf(Tree + "/" + Folder);
        EXPECT_EQ(Listing(), TLines{"alt.gtb"});
      })
      .Tap(RowX, RowY(0))
      .Tap(OkX, OkY);
  Driver.WhenModal().PressButton("Ja");
  ShowModal(false);
  EXPECT_EQ(SharedChosenFile, Tree + "/" + Folder + "/alt.gtb");
  EXPECT_TRUE(FileExists(WithExtension(SharedChosenFile, ".gtb")));
}

// A folder whose name ends in the first bytes of a UTF-8 sequence, as a Latin-1 system writes
// "Ren\xE9", is entered by its own bytes, never by the sibling "Ren" that shows the same
// letters before the replacement character.
TEST_F(DirFormTest, AFolderNameEndingInAnUnfinishedSequenceIsEnteredByItsBytes) {
  const std::string Endings[] = {"\xE9", "\xC3", "\xE2\x82", "\xF0\x9F\x98", "\x80"};
  Driver.WriteFile("tree/Ren/daneben.gtb", "x");
  for (std::size_t i = 0; i < std::size(Endings); ++i)
    Driver.WriteFile("tree/Ren" + Endings[i] + "/drin" + std::to_string(i) + ".gtb", "x");
  Create(Tree);
  const TLines Listed = Listing();
  ASSERT_EQ(Listed.size(), 6u) << "the sibling and each unfinished name apart";
  TModalScript& Script = Driver.WhenModal().Screenshot("dirform_unfinished_sequences");
  for (std::size_t i = 0; i < std::size(Endings); ++i) {
    const std::string Folder = "Ren" + Endings[i];
    const auto Row = std::find(Listed.begin(), Listed.end(), "\\" + Folder) - Listed.begin();
    ASSERT_LT(std::size_t(Row), Listed.size()) << ::testing::PrintToString(Folder);
    Script.Tap(RowX, RowY(int(Row))).Tap(OkX, OkY).Do([this, Folder, i] {
      SCOPED_TRACE(::testing::PrintToString(Folder));
      ExpectPathListOf(Tree + "/" + Folder);
      EXPECT_EQ(Listing(), TLines{"drin" + std::to_string(i) + ".gtb"});
    });
    Script.Tap(GoUpX, GoUpY);
  }
  TypeName(Script, "Ren");
  Script.Tap(OkX, OkY)
      .Do([this] {
        ExpectPathListOf(Tree + "/Ren");
        EXPECT_EQ(Listing(), TLines{"daneben.gtb"});
      })
      .Close();
  ShowModal(true);
}

// A trailing "\" marks a folder as the leading one does: OK enters the folder, in either
// mode, and a name ending in it never becomes a file.
TEST_F(DirFormTest, ATrailingBackslashIsDroppedAndNeverNamesAFile) {
  Driver.WriteFile("tree/Archiv/x.gtb", "x");
  for (bool Open : {true, false}) {
    SCOPED_TRACE(Open ? "open" : "save");
    Create(Tree);
    TModalScript& Script = Driver.WhenModal();
    for (const std::string Name : {"Archiv\\", "\\Archiv\\"}) {
      TypeName(Script, Name);
      Script.Tap(OkX, OkY).Do([&, Name] {
        SCOPED_TRACE(Name);
        ExpectPathListOf(Tree + "/Archiv");
        EXPECT_EQ(Field(), "");
        EXPECT_EQ(Listing(), TLines{"x.gtb"});
      });
      Script.Tap(GoUpX, GoUpY);
    }
    TypeName(Script, "neu\\");
    Script.Tap(OkX, OkY)
        .Do([&] {
          EXPECT_TRUE(DirForm->Visible());
          EXPECT_EQ(SharedChosenFile, "");
        })
        .Close();
    ShowModal(Open);
    EXPECT_EQ(SharedChosenFile, "");
  }
  EXPECT_FALSE(FileExists(Tree + "/Archiv\\.gtb"));
  EXPECT_FALSE(FileExists(Tree + "/neu\\.gtb"));
}

TEST_F(DirFormTest, TypedLevelsWalkFromTheCurrentFolder) {
  const std::string Start = Driver.MakeFolder("tree/a/b");
  Driver.MakeFolder("tree/a/c");
  const std::vector<std::pair<std::string, std::string>> Cases = {
      {"..", Tree + "/a"},
      {"../c", Tree + "/a/c"},
      {"./.", Start},
      {"../../a/./b/", Start},
      {Tree + "/a/c", Tree + "/a/c"},
      {"/", ""},
      {"../../../../../../../../../../../../../..", ""},
  };
  for (const auto& [Typed, Folder] : Cases) {
    SCOPED_TRACE(Typed);
    Create(Start);
    TModalScript& Script = Driver.WhenModal();
    TypeName(Script, Typed);
    Script.Tap(OkX, OkY)
        .Do([Folder = Folder] {
          ExpectPathListOf(Folder);
          EXPECT_EQ(Field(), "");
        })
        .Close();
    ShowModal(false);
  }
}

TEST_F(DirFormTest, AFolderThatCannotBeReadListsAsEmpty) {
  Driver.WriteFile("tree/A.gtb", "x");
  const std::string Gone = Tree + "/Speicherkarte";
  Create(Gone);
  ExpectPathListOf(Gone);
  EXPECT_EQ(Listing(), TLines{});
  Driver.WhenModal()
      .Tap(OkX, OkY) // an empty field in a folder that is not there does nothing
      .Do([&] {
        ExpectPathListOf(Gone);
        EXPECT_TRUE(DirForm->Visible());
      })
      .Tap(GoUpX, GoUpY)
      .Do([&] {
        ExpectPathListOf(Tree);
        EXPECT_EQ(Listing(), TLines{"A.gtb"});
      })
      .Close();
  ShowModal(true);
  EXPECT_EQ(Driver.ModalsSeen().size(), 1u) << "no message";
}

TEST_F(DirFormTest, AWindowShownAgainListsItsFolderAnewAndKeepsItsField) {
  Driver.WriteFile("tree/Archiv/A.gtb", "x");
  Create(Tree);
  TModalScript& First = Driver.WhenModal();
  First.Tap(RowX, RowY(0)).Tap(OkX, OkY);
  TypeName(First, "kader");
  First.Close();
  ShowModal(true);

  Driver.WriteFile("tree/Archiv/B.gtb", "x");
  Driver.WhenModal()
      .Do([&] {
        ExpectPathListOf(Tree + "/Archiv");
        EXPECT_EQ(Listing(), (TLines{"A.gtb", "B.gtb"}));
        EXPECT_EQ(Field(), "kader");
      })
      .Close();
  ShowModal(false);
}

} // namespace
