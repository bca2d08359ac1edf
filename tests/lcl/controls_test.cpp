// Controls as a user and the window code meet them: taps that reach the topmost control,
// the platform facts of list boxes, radio buttons and file list boxes, keys, pictures, menus.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QObject>
#include <QPaintEvent>
#include <QRect>

#include <algorithm>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/lcl/sortkeys_p.h"
#include "platform/lcl/testdriver.h"
#include "platform/lcl/widgets_p.h"
#include "sample_form.h"

namespace {

using TLines = std::vector<std::string>;

class ControlsTest : public SampleFormTest {
protected:
  TLines TakeLog() {
    TLines Lines = F->Log.Lines;
    F->Log.Clear();
    return Lines;
  }
};

struct TTapCase {
  const char* What;
  int X, Y;
  TLines Expected;
};

TEST_F(ControlsTest, ATapReachesTheTopmostVisibleControlOnly) {
  F->List->Items().Add("Eintrag");
  Driver.Show(*F);
  const TTapCase Cases[] = {
      {"a picture", 20, 20, {"Picture.OnClick"}},
      {"the frame above the grid", 120, 5, {"Frame.OnMouseDown 5,5"}},
      {"the grid beside the frame", 100, 30, {"Grid.OnMouseDown 10,30"}},
      {"a label without click handler above one with", 2, 46, {}},
      {"the lower label beside the upper one's text", 70, 46, {"Under.OnClick"}},
      {"a graphic control under a panel", 205, 152, {}},
      {"a graphic child of the panel", 132, 122, {"PanelLabel.OnClick"}},
      {"an item of the list box", 10, 65, {"List.OnClick 0"}},
      {"a button", 190, 198, {"Button.OnClick"}},
      {"an empty place", 60, 20, {}},
  };
  for (const TTapCase& Case : Cases) {
    SCOPED_TRACE(Case.What);
    Driver.Tap(*F, Case.X, Case.Y);
    EXPECT_EQ(TakeLog(), Case.Expected);
  }
  // A hidden control lets the tap through to what lies below.
  F->Frame->Hide();
  Driver.Tap(*F, 120, 5);
  EXPECT_EQ(TakeLog(), TLines{"Grid.OnMouseDown 30,5"});
}

TEST_F(ControlsTest, ADoubleTapClicksOnceThenDoubleClicks) {
  F->List->Items().Add("b");
  F->List->Items().Add("a");
  Driver.Show(*F);
  Driver.DoubleTap(*F, 10, 65);
  EXPECT_EQ(TakeLog(), (TLines{"List.OnClick 0", "List.OnDblClick 0"}));
  // Each press of a double tap is a mouse-down; the second makes no click.
  Driver.DoubleTap(*F, 120, 5);
  EXPECT_EQ(TakeLog(), (TLines{"Frame.OnMouseDown 5,5", "Frame.OnMouseDown 5,5"}));
  Driver.DoubleTap(*F, 2, 46);
  EXPECT_EQ(TakeLog(), TLines{"Over.OnDblClick"});
}

TEST_F(ControlsTest, RadioButtonsChangeInTheirGroupAlsoFromCode) {
  F->Radio1->SetChecked(true);
  EXPECT_EQ(TakeLog(), TLines{"Radio1.OnChange checked"});
  F->Radio2->SetChecked(true);
  EXPECT_FALSE(F->Radio1->Checked());
  EXPECT_EQ(TakeLog(), (TLines{"Radio1.OnChange unchecked", "Radio2.OnChange checked"}));
  F->Radio2->SetChecked(true);
  EXPECT_EQ(TakeLog(), TLines{}) << "no change, no event";

  // A tap checks the other button the same way; a tap on the checked one changes nothing.
  Driver.Show(*F);
  Driver.Tap(*F, 140, 68);
  EXPECT_TRUE(F->Radio1->Checked());
  EXPECT_EQ(TakeLog(), (TLines{"Radio2.OnChange unchecked", "Radio1.OnChange checked"}));
  Driver.Tap(*F, 140, 68);
  EXPECT_TRUE(F->Radio1->Checked());
  EXPECT_EQ(TakeLog(), TLines{});
}

TEST_F(ControlsTest, ASortedListKeepsTextOrderLetterCaseIgnored) {
  TStrings& Items = F->List->Items();
  for (const char* Text : {"beta", "Alpha", "gamma", "alpha", "Beta"}) Items.Add(Text);
  EXPECT_EQ(Items.Add("delta"), 4) << "Add returns the place the item took";
  TLines Order;
  for (int i = 0; i < Items.Count(); ++i) Order.push_back(Items[i]);
  EXPECT_EQ(Order, (TLines{"Alpha", "alpha", "Beta", "beta", "delta", "gamma"}));

  // An unsorted list keeps the order of adding until it is sorted.
  F->List->SetSorted(false);
  Items.Clear();
  for (const char* Text : {"c", "A", "b"}) Items.Add(Text);
  EXPECT_EQ(Items[0], "c");
  F->List->SetSorted(true);
  EXPECT_EQ(Items[0], "A");
  EXPECT_EQ(Items[2], "c");
  EXPECT_THROW(Items.Get(3), EStringListError);
  try {
    Items.Delete(-1);
  } catch (const EStringListError& E) {
    EXPECT_EQ(E.Message(), "List index (-1) out of bounds");
  }
}

TEST_F(ControlsTest, SelectingFromCodeRaisesNothing) {
  // Entry 0 of an empty list selects nothing and raises nothing.
  F->List->SetItemIndex(0);
  EXPECT_EQ(F->List->ItemIndex(), -1);
  F->Combo->SetItemIndex(0);
  EXPECT_EQ(F->Combo->ItemIndex(), -1);

  // Filled inside one update, as a refill does; selections from code raise no event.
  TStrings& Items = F->List->Items();
  Items.BeginUpdate();
  Items.Clear();
  for (const char* Text : {"zwei", "eins", "drei"}) Items.Add(Text);
  Items.EndUpdate();
  F->List->SetItemIndex(0);
  EXPECT_EQ(F->List->ItemIndex(), 0);
  EXPECT_EQ(Items[F->List->ItemIndex()], "drei");
  F->List->SetItemIndex(7);
  EXPECT_EQ(F->List->ItemIndex(), -1);
  F->Combo->Items().Add("a");
  F->Combo->SetItemIndex(0);
  EXPECT_EQ(F->Combo->ItemIndex(), 0);
  EXPECT_EQ(TakeLog(), TLines{});
}

TEST_F(ControlsTest, TheDropDownListEditsItsEntriesAndReportsAUsersPickOnly) {
  TStrings& Path = F->Combo->Items();
  Path.Add("builds");
  EXPECT_EQ(F->Combo->ItemIndex(), -1) << "adding selects nothing";
  Path.Insert(0, "Storage Card");
  Path.Put(1, "  builds");
  Path.Insert(0, "Mein Gerät");
  Path.Put(1, "  Storage Card");
  Path.Put(2, "    builds");
  F->Combo->SetItemIndex(Path.Count() - 1);
  F->Combo->SetDropDownCount(8);
  EXPECT_EQ(F->Combo->DropDownCount(), 8);
  EXPECT_EQ(Path[0], "Mein Gerät");
  EXPECT_EQ(Path[2], "    builds");
  EXPECT_EQ(F->Combo->ItemIndex(), 2);

  // Deleting the last entries while another is selected keeps that one selected.
  F->Combo->SetItemIndex(0);
  Path.Delete(Path.Count() - 1);
  Path.Delete(Path.Count() - 1);
  EXPECT_EQ(Path.Count(), 1);
  EXPECT_EQ(F->Combo->ItemIndex(), 0);
  EXPECT_EQ(TakeLog(), TLines{});

  // The user opens the list and picks an entry.
  Path.Add("  Archiv");
  Driver.Show(*F);
  Driver.Tap(*F, 100, 174);
  ASSERT_TRUE(Driver.TapPopupEntry("  Archiv"));
  EXPECT_EQ(F->Combo->ItemIndex(), 1);
  EXPECT_EQ(TakeLog(), TLines{"Combo.OnSelect 1"});
}

// The opened list shows the drop-down count of entries and scrolls the rest, as the handheld's
// list does (a style that opens it as a menu would show every entry).
TEST_F(ControlsTest, TheOpenedDropDownListShowsItsDropDownCountOfEntries) {
  for (int i = 0; i < 12; ++i) F->Combo->Items().Add("Ordner " + std::to_string(i));
  F->Combo->SetItemIndex(0);
  F->Combo->SetDropDownCount(8);
  Driver.Show(*F);
  Driver.Tap(*F, 100, 174);
  QWidget* Popup = QApplication::activePopupWidget();
  ASSERT_NE(Popup, nullptr);
  auto* View = Popup->findChild<QAbstractItemView*>();
  ASSERT_NE(View, nullptr);
  const int Row = View->sizeHintForRow(0);
  ASSERT_GT(Row, 0);
  EXPECT_EQ(View->viewport()->height() / Row, 8);
  Popup->close();
}

TEST_F(ControlsTest, KeysGoToTheFocusedControlOrToTheWindowItself) {
  for (const char* Text : {"a", "b", "c"}) F->List->Items().Add(Text);
  Driver.Show(*F);
  // Shown without an active control, the window itself has the focus.
  Driver.PressKey(*F, VK_LEFT);
  Driver.PressKey(*F, 'Q');
  EXPECT_EQ(TakeLog(), (TLines{"SampleForm.OnKeyDown 37", "SampleForm.OnKeyDown 81"}));

  F->List->SetFocus();
  EXPECT_TRUE(F->List->Focused());
  F->List->SetItemIndex(0);
  Driver.PressKey(*F, VK_RETURN);
  Driver.PressKey(*F, VK_DOWN);
  EXPECT_EQ(F->List->ItemIndex(), 1);
  Driver.PressKey(*F, 'X'); // the handler consumes it
  EXPECT_EQ(TakeLog(), (TLines{"List.OnKeyDown 13", "List.OnKeyDown 40", "List.OnClick 1",
                               "List.OnKeyDown 88"}))
      << "a key the list does not use travels no further; the window sees none";

  F->SetFocus();
  Driver.PressKey(*F, VK_UP);
  EXPECT_EQ(TakeLog(), TLines{"SampleForm.OnKeyDown 38"});

  F->Panel->Hide();
  EXPECT_THROW(F->List->SetFocus(), EInvalidOperation) << "a hidden control takes no focus";
}

TEST_F(ControlsTest, TheFileListBoxListsFoldersFirstThenMatchingFiles) {
  std::string Dir = Driver.MakeFolder("builds");
  for (const char* Name :
       {"b.gtb", "A.gtb", "c.GTB", "d.txt", ".hidden.gtb", "Zeta/x", "archiv/x", ".versteckt/x"})
    Driver.WriteFile(std::string("builds/") + Name, "x");
  ASSERT_EQ(::mkfifo((Dir + "/pipe.gtb").c_str(), 0600), 0) << "a system entry";
  F->Files->SetDirectory(Dir);
  TLines Listed;
  std::vector<bool> Folders;
  for (int i = 0; i < F->Files->Items().Count(); ++i) {
    Listed.push_back(F->Files->Items()[i]);
    Folders.push_back(F->Files->IsFolder(i));
  }
  EXPECT_EQ(Listed, (TLines{"archiv", "Zeta", "A.gtb", "b.gtb", "c.GTB"}));
  EXPECT_EQ(Folders, (std::vector<bool>{true, true, false, false, false}));

  // Files only, with another mask; the folder is read anew even when it is the same.
  F->Files->SetFileType(ftNormal);
  F->Files->SetMask("*.TXT");
  EXPECT_EQ(F->Files->Items().Count(), 1);
  Driver.WriteFile("builds/e.txt", "x");
  F->Files->SetDirectory(Dir);
  EXPECT_EQ(F->Files->Items().Count(), 2);

  F->Files->SetDirectory(Dir + "/gibt-es-nicht");
  EXPECT_EQ(F->Files->Items().Count(), 0) << "a folder that cannot be read lists as empty";
}

// Folders and files as other systems leave them: names that are no UTF-8 are listed, shown
// with the replacement character and given back by their bytes; the order is the German one.
TEST_F(ControlsTest, TheFileListBoxListsEveryEntryInGermanOrderByItsOwnBytes) {
  const std::string Dir = Driver.MakeFolder("fremd");
  for (const char* Folder : {"Übersicht",
                             "Ordn\xE9"
                             "r",
                             "archiv"})
    Driver.MakeFolder(std::string("fremd/") + Folder);
  for (const char* Name : {"Zebra.gtb", "Öl.gtb", "ärger.gtb", "Pferd.gtb", "Anker.gtb",
                           "Strauss.gtb", "Straße.gtb", "birne.gtb", "Ofen.gtb",
                           "k\xE4"
                           "der.gtb",
                           ".versteckt.gtb"})
    Driver.WriteFile(std::string("fremd/") + Name, "x");
  ASSERT_EQ(::symlink("fehlt.gtb", (Dir + "/tot.gtb").c_str()), 0);
  ASSERT_EQ(::symlink("Anker.gtb", (Dir + "/verweis.gtb").c_str()), 0);
  ASSERT_EQ(::symlink("archiv", (Dir + "/zu-archiv").c_str()), 0);
  ASSERT_EQ(::mkfifo((Dir + "/rohr.gtb").c_str(), 0600), 0);
  F->Files->SetFileType(ftDirectory | ftNormal);
  F->Files->SetMask("*.gtb");
  F->Files->SetDirectory(Dir);

  TLines Listed, Shown;
  std::vector<bool> Folders;
  auto& Widget = static_cast<QListWidget&>(*F->Files->Widget());
  for (int i = 0; i < F->Files->Items().Count(); ++i) {
    Listed.push_back(F->Files->Items()[i]);
    Shown.push_back(ToStdString(Widget.item(i)->text()));
    Folders.push_back(F->Files->IsFolder(i));
  }
  const TLines Expected = {"archiv",
                           "Ordn\xE9"
                           "r",
                           "Übersicht",
                           "zu-archiv",
                           "Anker.gtb",
                           "ärger.gtb",
                           "birne.gtb",
                           "k\xE4"
                           "der.gtb",
                           "Ofen.gtb",
                           "Öl.gtb",
                           "Pferd.gtb",
                           "Straße.gtb",
                           "Strauss.gtb",
                           "verweis.gtb",
                           "Zebra.gtb"};
  EXPECT_EQ(Listed, Expected);
  EXPECT_EQ(Folders, (std::vector<bool>{true, true, true, true, false, false, false, false, false,
                                        false, false, false, false, false, false}));
  ASSERT_EQ(Shown.size(), Expected.size());
  EXPECT_EQ(Shown[1], "Ordn\uFFFDr");
  EXPECT_EQ(Shown[7], "k\uFFFDder.gtb");
  EXPECT_EQ(Shown[5], "ärger.gtb");
  EXPECT_EQ(F->Files->Items().IndexOf("k\xE4"
                                      "der.gtb"),
            7)
      << "found by its bytes";
}

// A Latin-1 system ends every name in "é", "ß" or "ä" with a byte that starts a UTF-8
// sequence: such a name is listed with all its bytes, shows the replacement character, and
// stays apart from the sibling that shows the same letters before it.
TEST_F(ControlsTest, TheFileListBoxKeepsNamesThatEndInAnUnfinishedSequence) {
  const std::string Dir = Driver.MakeFolder("offen");
  const std::string Endings[] = {"\xE9", "\xC3", "\xE2\x82", "\xF0\x9F\x98", "\x80"};
  Driver.MakeFolder("offen/Ren");
  for (const std::string& Ending : Endings) {
    Driver.MakeFolder("offen/Ren" + Ending);
    Driver.WriteFile("offen/kader" + Ending + ".gtb", "x");
  }
  Driver.WriteFile("offen/kader.gtb", "x");
  F->Files->SetFileType(ftDirectory | ftNormal);
  F->Files->SetMask("*.gtb");
  F->Files->SetDirectory(Dir);

  auto& Widget = static_cast<QListWidget&>(*F->Files->Widget());
  ASSERT_EQ(F->Files->Items().Count(), 12);
  for (const std::string Plain : {"Ren", "kader.gtb"}) {
    const int Index = F->Files->Items().IndexOf(Plain);
    ASSERT_GE(Index, 0) << Plain;
    EXPECT_EQ(ToStdString(Widget.item(Index)->text()), Plain);
  }
  for (const std::string& Ending : Endings) {
    SCOPED_TRACE(::testing::PrintToString(Ending));
    for (const std::string& Name : {"Ren" + Ending, "kader" + Ending + ".gtb"}) {
      const int Index = F->Files->Items().IndexOf(Name);
      ASSERT_GE(Index, 0) << "listed by all its bytes";
      EXPECT_EQ(F->Files->IsFolder(Index), Name.starts_with("Ren"));
      const std::string Shown = ToStdString(Widget.item(Index)->text());
      EXPECT_NE(Shown.find("\uFFFD"), std::string::npos) << Shown;
      EXPECT_EQ(Shown.substr(0, 3), Name.substr(0, 3));
    }
  }
}

// The listing's sort keys stand in one block, each ended by its 0: a key the collator cannot
// make is an empty one, never what the buffer held, so no comparison reads into the next.
TEST(SortKeysTest, EveryKeyEndsInItsZeroAlsoWhenItCannotBeMade) {
  struct TCase {
    const char* What;
    std::string Key; // what the maker writes; empty for a failure
    std::size_t Room;
  };
  const TCase Cases[] = {
      {"fits", "abc", 16},
      {"needs more room", std::string(40, 'k'), 4},
      {"cannot be made", "", 16},
      {"fits exactly", "xy", 3},
  };
  std::string Keys;
  std::vector<std::size_t> At;
  for (const TCase& Case : Cases) {
    At.push_back(Keys.size());
    AppendSortKey(Keys, Case.Room, [&](std::uint8_t* Buffer, std::int32_t Room) -> std::int32_t {
      // A failing maker may leave anything in the buffer.
      std::fill(Buffer, Buffer + Room, std::uint8_t('?'));
      if (Case.Key.empty()) return 0;
      const auto Needed = static_cast<std::int32_t>(Case.Key.size() + 1);
      if (Needed <= Room) std::memcpy(Buffer, Case.Key.c_str(), Case.Key.size() + 1);
      return Needed;
    });
  }
  ASSERT_EQ(Keys.size(), 4 + 41 + 1 + 3);
  for (std::size_t i = 0; i < std::size(Cases); ++i)
    EXPECT_EQ(std::string(Keys.data() + At[i]), Cases[i].Key) << Cases[i].What;
}

TEST_F(ControlsTest, TheFileListBoxMaskIgnoresTheLetterCaseOfAsciiOnly) {
  const std::string Dir = Driver.MakeFolder("masken");
  for (const char* Name :
       {"a.gtb", "B.GTB", "c.gtbx", "gtb", "d.txt", "e.TxT", "f.tt", "Ä.ä", "ä.Ä", ".gtb"})
    Driver.WriteFile(std::string("masken/") + Name, "x");
  F->Files->SetDirectory(Dir);
  struct TCase {
    const char* Mask;
    TLines Listed;
  };
  for (const TCase& Case : std::vector<TCase>{
           {"*.gtb", {"a.gtb", "B.GTB"}},
           {"*.GTB", {"a.gtb", "B.GTB"}},
           {"*.gtb; *.txt", {"a.gtb", "B.GTB", "d.txt", "e.TxT"}},
           {"*.t?t", {"d.txt", "e.TxT"}},
           {"?.*t", {"d.txt", "e.TxT", "f.tt"}},
           {"[ab]*", {"a.gtb", "B.GTB"}},
           {"*.ä", {"Ä.ä"}}, // no letter case beyond ASCII
           {"*", {"Ä.ä", "ä.Ä", "a.gtb", "B.GTB", "c.gtbx", "d.txt", "e.TxT", "f.tt", "gtb"}},
       }) {
    SCOPED_TRACE(Case.Mask);
    F->Files->SetMask(Case.Mask);
    TLines Listed;
    for (int i = 0; i < F->Files->Items().Count(); ++i) Listed.push_back(F->Files->Items()[i]);
    EXPECT_EQ(Listed, Case.Listed);
  }
}

// An edit, a drop-down list and a list box give back the bytes set into them, also where
// they are no UTF-8; what the user types is UTF-8.
TEST_F(ControlsTest, TextsThatAreNoUtf8KeepTheirBytes) {
  const std::string Latin1 = "k\xE4"
                             "der";
  F->Edit->SetText(Latin1);
  EXPECT_EQ(F->Edit->Text(), Latin1);
  F->Combo->Items().Add(Latin1);
  F->Combo->Items().Insert(0, "  Ordn\xE9"
                              "r");
  EXPECT_EQ(F->Combo->Items()[0], "  Ordn\xE9"
                                  "r");
  EXPECT_EQ(F->Combo->Items()[1], Latin1);
  F->Combo->Items().Put(0, "neu");
  EXPECT_EQ(F->Combo->Items()[0], "neu") << "no bytes of the text before";
  F->List->Items().Add(Latin1);
  F->List->Items().Add("a");
  EXPECT_EQ(F->List->Items()[1], Latin1) << "sorted after a, its bytes intact";
  F->List->Items().Put(1, "z\xFC");
  EXPECT_EQ(F->List->Items()[1], "z\xFC");

  Driver.Show(*F);
  Driver.Tap(*F, 140, 199);
  Driver.PressKey(*F, VK_END);
  Driver.Type(*F, "s");
  EXPECT_EQ(F->Edit->Text(), "k\uFFFDders") << "the user changed it: what the field shows";
  F->Edit->SetText("kader");
  EXPECT_EQ(F->Edit->Text(), "kader");
}

// One rule for every control: a text shows as itself exactly when it is well-formed UTF-8,
// and comes back by its bytes either way, whatever the control.
TEST_F(ControlsTest, ATextShowsAsItselfExactlyWhenItIsUtf8AndAlwaysComesBackWhole) {
  const std::string Texts[] = {"kader",
                               "k\xC3\xA4"
                               "der \xE2\x82\xAC \xF0\x9F\x98\x80",
                               "\xEF\xBB\xBF"
                               "bom",
                               "\xEF\xBB\xBF\xEF\xBB\xBF",
                               "Ren\xC3",
                               "Ren\xE9",
                               "Ren\xE2\x82",
                               "Ren\xF0\x9F\x98",
                               "Ren\x80",
                               "k\xE4"
                               "der",
                               "\xED\xA0\x80",
                               "\xC0\xAF",
                               std::string("a\0b", 3)};
  auto& List = static_cast<QListWidget&>(*F->List->Widget());
  auto& Combo = static_cast<QComboBox&>(*F->Combo->Widget());
  auto& Edit = static_cast<QLineEdit&>(*F->Edit->Widget());
  for (const std::string& Text : Texts) {
    SCOPED_TRACE(::testing::PrintToString(Text));
    F->List->Items().Clear();
    F->List->Items().Add(Text);
    F->Combo->Items().Clear();
    F->Combo->Items().Insert(0, Text);
    F->Edit->SetText(Text);
    EXPECT_EQ(F->List->Items()[0], Text);
    EXPECT_EQ(F->Combo->Items()[0], Text);
    EXPECT_EQ(F->Edit->Text(), Text);
    const bool Utf8 = IsUTF8(Text);
    EXPECT_EQ(ToStdString(List.item(0)->text()) == Text, Utf8);
    EXPECT_EQ(ToStdString(Combo.itemText(0)) == Text, Utf8);
    EXPECT_EQ(ToStdString(Edit.text()) == Text, Utf8);
    EXPECT_EQ(List.item(0)->data(TextBytesRole).isValid(), !Utf8) << "bytes kept only if needed";
  }
}

// The rule holds for every character, a leading byte-order mark too, and for every way of
// failing to be UTF-8 that a byte can take.
TEST(TextConversionTest, EveryWellFormedTextComesBackAndNoOtherDoes) {
  auto Encode = [](char32_t C) {
    std::string S;
    if (C < 0x80) {
      S += char(C);
    } else if (C < 0x800) {
      S += {char(0xC0 | (C >> 6)), char(0x80 | (C & 0x3F))};
    } else if (C < 0x10000) {
      S += {char(0xE0 | (C >> 12)), char(0x80 | ((C >> 6) & 0x3F)), char(0x80 | (C & 0x3F))};
    } else {
      S += {char(0xF0 | (C >> 18)), char(0x80 | ((C >> 12) & 0x3F)), char(0x80 | ((C >> 6) & 0x3F)),
            char(0x80 | (C & 0x3F))};
    }
    return S;
  };
  auto ComesBack = [](const std::string& S) { return ToStdString(ToQString(S)) == S; };
  int Lost = 0;
  for (char32_t C = 0; C <= 0x10FFFF; ++C) {
    if (C >= 0xD800 && C <= 0xDFFF) continue;
    const std::string S = Encode(C);
    if (!ComesBack(S) || !ComesBack(S + "x") || !ComesBack("x" + S)) ++Lost;
  }
  EXPECT_EQ(Lost, 0);
  // Every pair of bytes that starts beyond ASCII, and sequences cut short or misplaced.
  int Disagree = 0;
  for (int A = 0x80; A < 0x100; ++A) {
    if (IsUTF8("a" + std::string(1, char(A))) || ComesBack("a" + std::string(1, char(A))))
      ++Disagree;
    for (int B = 0; B < 0x100; ++B) {
      const std::string S{char(A), char(B)};
      if (IsUTF8(S) != ComesBack(S)) ++Disagree;
    }
  }
  for (const std::string S : {"\xE2\x82", "\xF0\x9F\x98", "\xF0\x9F", "\xED\xA0\x80",
                              "\xF4\x90\x80\x80", "\xE0\x9F\xBF", "\xF0\x8F\xBF\xBF"})
    if (IsUTF8("a" + S) || ComesBack("a" + S)) ++Disagree;
  EXPECT_EQ(Disagree, 0);
}

// Nothing on a client area or a panel shows the focus: moving the focus between the form and
// its windowed controls repaints at most the controls' own places there, never the whole area.
TEST_F(ControlsTest, MovingTheFocusRepaintsNoClientAreaAndNoPanel) {
  Driver.Show(*F);
  Driver.ProcessEvents();
  struct TPaintLog : QObject {
    std::vector<QRect> Painted;
    bool eventFilter(QObject*, QEvent* Event) override {
      if (Event->type() == QEvent::Paint)
        Painted.push_back(static_cast<QPaintEvent*>(Event)->rect());
      return false;
    }
  } OnClient, OnPanel;
  F->Window().Client()->installEventFilter(&OnClient);
  F->Panel->Widget()->installEventFilter(&OnPanel);
  for (TWinControl* Target : {static_cast<TWinControl*>(F->List), static_cast<TWinControl*>(F),
                              static_cast<TWinControl*>(F->Edit), static_cast<TWinControl*>(F)}) {
    Target->SetFocus();
    Driver.ProcessEvents();
    if (Target != F) {
      EXPECT_TRUE(Target->Focused()) << Target->Name();
    }
  }
  const auto Place = [](TControl* C) {
    return QRect(C->Left(), C->Top(), C->Width(), C->Height());
  };
  for (const QRect& R : OnClient.Painted)
    EXPECT_TRUE(Place(F->Edit).contains(R) || Place(F->Panel).contains(R))
        << "client area painted at " << R.x() << ", " << R.y() << ", " << R.width() << " x "
        << R.height();
  for (const QRect& R : OnPanel.Painted)
    EXPECT_TRUE(Place(F->List).contains(R)) << "panel painted at " << R.x() << ", " << R.y() << ", "
                                            << R.width() << " x " << R.height();
}

TEST_F(ControlsTest, LabelsSizeThemselvesToTheirText) {
  int Short = F->Over->Width();
  F->Over->SetCaption("Ein viel längerer Titel");
  EXPECT_GT(F->Over->Width(), 3 * Short);
  EXPECT_EQ(F->Under->Width(), 80) << "a fixed-size label keeps its size";
  F->Under->SetCaption("Ein viel längerer Titel als der Platz");
  EXPECT_EQ(F->Under->Width(), 80);

  // With word wrap, an auto-sized label keeps its width and grows downwards.
  TLabel Wrapped(F);
  Wrapped.SetParent(F);
  Wrapped.SetBounds(0, 0, 60, 5);
  Wrapped.SetWordWrap(true);
  Wrapped.SetCaption("eins zwei drei vier fünf sechs");
  EXPECT_EQ(Wrapped.Width(), 60);
  EXPECT_GT(Wrapped.Height(), 2 * DefaultFontHeight);
}

TEST_F(ControlsTest, ImagesDrawDoubleDensityBitmapsScaledAndOthersUnscaled) {
  Driver.Show(*F);
  // 104 x 104 red | blue in the 52 x 52 grid: drawn at half size.
  TBitmap Twice;
  Twice.SetSize(104, 104);
  Twice.Canvas().Brush().Color = clRed;
  Twice.Canvas().FillRect(Rect(0, 0, 52, 104));
  Twice.Canvas().Brush().Color = RGBToColor(0, 0, 255);
  Twice.Canvas().FillRect(Rect(52, 0, 104, 104));
  F->Frame->Hide();
  F->Grid->Picture().Bitmap() = Twice;
  EXPECT_EQ(Driver.PixelAt(*F, 90 + 10, 40), clRed);
  EXPECT_EQ(Driver.PixelAt(*F, 90 + 40, 40), RGBToColor(0, 0, 255));

  // Any other size: unscaled from the top-left corner, clipped to the image.
  TBitmap Larger;
  Larger.SetSize(60, 60);
  Larger.Canvas().Brush().Color = RGBToColor(0, 0, 255);
  Larger.Canvas().FillRect(Rect(0, 0, 60, 60));
  Larger.Canvas().Brush().Color = clRed;
  Larger.Canvas().FillRect(Rect(0, 0, 26, 26));
  F->Grid->Picture().Bitmap() = Larger;
  EXPECT_EQ(Driver.PixelAt(*F, 90 + 25, 25), clRed);
  EXPECT_EQ(Driver.PixelAt(*F, 90 + 26, 26), RGBToColor(0, 0, 255));
  EXPECT_EQ(Driver.PixelAt(*F, 90 + 55, 10), ColorToRGB(clBtnFace)) << "clipped";
  Driver.Screenshot(*F, "controls_images");
}

TEST_F(ControlsTest, AnImageWithoutPictureGetsABitmapOfItsOwnSizeAndShowsWhatIsDrawn) {
  Driver.Show(*F);
  ASSERT_TRUE(F->Grid->Picture().Empty());
  TCanvas& Canvas = F->Grid->Canvas();
  EXPECT_EQ(F->Grid->Picture().Bitmap().Width(), 52);
  EXPECT_EQ(F->Grid->Picture().Bitmap().Height(), 52);
  Canvas.Brush().Color = clBtnFace;
  Canvas.FillRect(Rect(0, 0, 52, 52));
  Canvas.Brush().Color = RGBToColor(0, 128, 0);
  Canvas.FillRect(Rect(0, 0, 24, 24));
  // Drawing marks the image for repainting: the screen shows it once the loop has run.
  Driver.ProcessEvents();
  EXPECT_EQ(Driver.ScreenPixelAt(*F, 95, 5), RGBToColor(0, 128, 0));

  // An image list's image copied into a picture and drawn on a canvas.
  F->Icons->GetBitmap(1, F->Picture->Picture().Bitmap());
  EXPECT_EQ(F->Picture->Picture().Bitmap().Width(), 16);
  F->Icons->Draw(Canvas, 26, 26, 2);
  EXPECT_EQ(Driver.PixelAt(*F, 2, 2), clRed);
  EXPECT_EQ(Driver.PixelAt(*F, 14, 2), RGBToColor(0, 0, 255));
  EXPECT_EQ(Driver.PixelAt(*F, 90 + 30, 30), RGBToColor(0, 0, 255));
}

TEST_F(ControlsTest, ShapesDrawTheirOutlineInsideTheirRectangle) {
  // A progress line: a rectangle two pixels high whose outline fills it.
  TShape Line(F);
  Line.SetParent(F);
  Line.SetBounds(62, 117, 40, 2);
  Line.Pen().Color = RGBToColor(32, 144, 255);
  Line.Brush().Color = RGBToColor(32, 144, 255);
  TShape Square(F);
  Square.SetParent(F);
  Square.SetBounds(10, 228, 28, 28);
  Square.SetShape(TShapeType::stRoundRect);
  Square.Pen().Color = clWhite;
  Square.Brush().Color = clWhite;
  F->Panel->Hide();
  Driver.Show(*F);
  Driver.Screenshot(*F, "controls_shapes");
  EXPECT_EQ(Driver.PixelAt(*F, 62, 117), RGBToColor(32, 144, 255));
  EXPECT_EQ(Driver.PixelAt(*F, 101, 118), RGBToColor(32, 144, 255));
  EXPECT_EQ(Driver.PixelAt(*F, 102, 118), ColorToRGB(clBtnFace));
  EXPECT_EQ(Driver.PixelAt(*F, 24, 242), clWhite);
  EXPECT_EQ(Driver.PixelAt(*F, 10, 228), ColorToRGB(clBtnFace)) << "a rounded corner";
  // The frame: red outline, nothing inside.
  EXPECT_EQ(Driver.PixelAt(*F, 140, 25), clRed);
  EXPECT_EQ(Driver.PixelAt(*F, 128, 12), ColorToRGB(clBtnFace));
}

TEST_F(ControlsTest, TheMenuIsShownAsTwoSoftKeys) {
  Driver.Show(*F);
  Driver.Screenshot(*F, "controls_soft_keys");
  EXPECT_TRUE(Driver.ChooseMenuItem(*F, "Datei", "Neu"));
  EXPECT_FALSE(Driver.ChooseMenuItem(*F, "Datei", "Aus")) << "a disabled entry";
  EXPECT_TRUE(Driver.ChooseMenuItem(*F, "Fertigkeiten")) << "the right key acts at once";
  EXPECT_EQ(TakeLog(), (TLines{"FileNew.OnClick", "ShowSkills.OnClick"}));

  F->FileNew->SetEnabled(false);
  EXPECT_FALSE(Driver.ChooseMenuItem(*F, "Datei", "Neu"));
  static_cast<TMenuItem*>(F->FindComponent("ShowSkills"))->SetEnabled(false);
  EXPECT_FALSE(Driver.ChooseMenuItem(*F, "Fertigkeiten"));
  EXPECT_EQ(TakeLog(), TLines{});
}

TEST_F(ControlsTest, TheTimerFiresWhenTheLoopRuns) {
  F->Timer1->SetEnabled(true);
  EXPECT_EQ(TakeLog(), TLines{}) << "no event before the loop runs";
  ASSERT_TRUE(Driver.WaitUntil([&] { return !F->Log.Lines.empty(); }));
  F->Timer1->SetEnabled(false);
  EXPECT_EQ(F->Log.Lines.front(), "Timer1Timer");
}

} // namespace
