// The list box as the chooser needs it: no horizontal scroll bar for items wider than the
// list, one repaint for a refill inside one update, and taps on an item by its index.
#include <QAbstractScrollArea>
#include <QEvent>
#include <QListWidget>
#include <QScrollBar>
#include <QTest>
#include <QWindow>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "platform/lcl/testdriver.h"
#include "sample_form.h"

namespace {

using TLines = std::vector<std::string>;

// Counts the paints of a widget.
class TPaintCounter : public QObject {
public:
  explicit TPaintCounter(QWidget* Target) { Target->installEventFilter(this); }
  int Count = 0;

protected:
  bool eventFilter(QObject*, QEvent* Event) override {
    if (Event->type() == QEvent::Paint) ++Count;
    return false;
  }
};

class ListBoxTest : public SampleFormTest {
protected:
  QAbstractScrollArea& View() { return *static_cast<QAbstractScrollArea*>(F->List->Widget()); }
  // A skill list item: the name, 60 blanks, the number; far wider than the list.
  static std::string Item(const std::string& Name, int Number) {
    return Name + std::string(60, ' ') + std::to_string(Number);
  }
};

TEST_F(ListBoxTest, AnItemWiderThanTheListIsCutWithoutAHorizontalScrollBar) {
  // "A..." sorts first: row 0 holds a name wider than the list by itself.
  F->List->Items().Add(Item("AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA", 4));
  for (int i = 1; i <= 3; ++i) F->List->Items().Add(Item("Name", i));
  Driver.Show(*F);
  Driver.ProcessEvents();
  EXPECT_FALSE(View().horizontalScrollBar()->isVisible());
  // Its letters run up to the list's right edge (x 119), not into an ellipsis or a margin.
  bool InkAtTheEdge = false;
  for (int Y = 61; Y < 72; ++Y)
    for (int X = 116; X < 120; ++X)
      InkAtTheEdge = InkAtTheEdge || Driver.PixelAt(*F, X, Y) != ColorToRGB(clWindow);
  EXPECT_TRUE(InkAtTheEdge);
  // The list (0,60 120x90, background clWindow) shows its own face down to its last row.
  for (int Y : {60 + 75, 60 + 89}) EXPECT_EQ(Driver.PixelAt(*F, 60, Y), ColorToRGB(clWindow));
  Driver.Screenshot(*F, "listbox_wide_items");
  // Keys and a selected item move nothing sideways.
  Driver.TapItem(*F->List, 1);
  for (std::uint16_t Key : {VK_RIGHT, VK_END, VK_RIGHT}) Driver.PressKey(*F, Key);
  EXPECT_EQ(View().horizontalScrollBar()->value(), 0);
  EXPECT_FALSE(View().horizontalScrollBar()->isVisible());
}

TEST_F(ListBoxTest, ARefillInsideOneUpdateRepaintsTheListOnce) {
  TStrings& Items = F->List->Items();
  for (int i = 0; i < 20; ++i) Items.Add(Item("Alt" + std::to_string(i), i));
  Driver.Show(*F);
  Driver.WaitUntil([] { return false; }, 100);
  auto Refill = [&](int Count) {
    Items.BeginUpdate();
    Items.Clear();
    for (int i = Count; i > 0; --i) Items.Add(Item("Neu" + std::to_string(i), i));
    Items.EndUpdate();
    F->List->SetItemIndex(0);
  };
  {
    SCOPED_TRACE("a shown list");
    TPaintCounter Paints(View().viewport());
    Refill(300);
    Driver.WaitUntil([] { return false; }, 200);
    EXPECT_EQ(Paints.Count, 1);
  }
  {
    SCOPED_TRACE("a list hidden for the refill");
    TPaintCounter Paints(View().viewport());
    F->List->Hide();
    Refill(200);
    F->List->Show();
    Driver.WaitUntil([] { return false; }, 200);
    EXPECT_EQ(Paints.Count, 1);
  }
  EXPECT_EQ(Items.Count(), 200);
  EXPECT_EQ(Items[F->List->ItemIndex()], Item("Neu1", 1));
  // What the list shows is the new first item, at the top.
  Driver.TapItem(*F->List, 0);
  EXPECT_EQ(F->Log.Lines.back(), "List.OnClick 0");
}

TEST_F(ListBoxTest, TheDriverTapsAndDoubleTapsAnItemByItsIndex) {
  TStrings& Items = F->List->Items();
  for (int i = 0; i < 40; ++i) Items.Add(Item("Eintrag " + std::to_string(100 + i), i));
  Driver.Show(*F);
  Driver.TapItem(*F->List, 2);
  EXPECT_EQ(F->Log.Lines, TLines{"List.OnClick 2"});
  // An item below the list's last row is scrolled into view first.
  Driver.TapItem(*F->List, 37);
  EXPECT_EQ(F->List->ItemIndex(), 37);
  F->Log.Clear();
  Driver.DoubleTapItem(*F->List, 5);
  EXPECT_EQ(F->Log.Lines, (TLines{"List.OnClick 5", "List.OnDblClick 5"}));
  EXPECT_EQ(F->List->ItemIndex(), 5);
  // A hidden list takes no tap.
  F->Log.Clear();
  F->Panel->Hide();
  EXPECT_NONFATAL_FAILURE(Driver.TapItem(*F->List, 1), "not shown");
  EXPECT_NONFATAL_FAILURE(Driver.TapItem(*F->List, 40), "no item 40");
  EXPECT_EQ(F->Log.Lines, TLines{});
}
TEST_F(ListBoxTest, ASelectionDraggedToAnotherItemIsTheUsersSelection) {
  for (int i = 0; i < 20; ++i) F->List->Items().Add(Item("Eintrag " + std::to_string(10 + i), i));
  Driver.Show(*F);
  auto& List = static_cast<QListWidget&>(*F->List->Widget());
  QWindow* Window = List.window()->windowHandle();
  auto At = [&](int Row) {
    QRect Shown = List.visualItemRect(List.item(Row)).intersected(List.viewport()->rect());
    return List.viewport()->mapTo(List.window(), Shown.center());
  };
  // Rows 2 to 4 show in the list's first rows, once it is laid out.
  ASSERT_TRUE(Driver.WaitUntil([&] { return At(4).y() > At(2).y(); }));
  QTest::mousePress(Window, Qt::LeftButton, {}, At(2));
  QTest::mouseMove(Window, At(3));
  QTest::mouseMove(Window, At(4));
  QTest::mouseRelease(Window, Qt::LeftButton, {}, At(4));
  EXPECT_EQ(F->List->ItemIndex(), 4);
  EXPECT_EQ(F->Log.Lines, (TLines{"List.OnClick 3", "List.OnClick 4"}));
}

TEST_F(ListBoxTest, TheUserMovesTheSelectionButNeverTakesItAway) {
  for (int i = 0; i < 2; ++i) F->List->Items().Add(Item("Eintrag " + std::to_string(i), i));
  Driver.Show(*F);
  Driver.TapItem(*F->List, 1);
  F->Log.Clear();
  auto& List = static_cast<QListWidget&>(*F->List->Widget());
  QWindow* Window = List.window()->windowHandle();
  const QPoint OnItem =
      List.viewport()->mapTo(List.window(), List.visualItemRect(List.item(1)).center());
  // Below the last item: the list's empty face (client 60, 140 lies in the list's last rows).
  QTest::mouseClick(Window, Qt::LeftButton, {}, QPoint(60, 140));
  EXPECT_EQ(F->List->ItemIndex(), 1);
  // Ctrl with a tap on the selected item would deselect it in a desktop list.
  QTest::mouseClick(Window, Qt::LeftButton, Qt::ControlModifier, OnItem);
  EXPECT_EQ(F->List->ItemIndex(), 1);
  EXPECT_TRUE(List.item(1)->isSelected());
  QTest::keyClick(Window, Qt::Key_Space, Qt::ControlModifier);
  EXPECT_TRUE(List.item(1)->isSelected());
}

} // namespace
