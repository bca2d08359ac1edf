// Slot selection, swap and copy: grid taps, taps on the frame and on the right-hand label,
// arrow keys, and the slot mode that ties them together.
#include "staged_load.h"

#include <functional>
#include <string>
#include <vector>

#include "app/description.h"
#include "app/grid.h"

namespace {

using namespace tarvilmobileconstants;

// Every slot holds a skill of its own, the database's skills in number order, but for two
// empty slots of character 7.
TTeamBuild NumberedBuild() {
  TTeamBuild Build{};
  std::int32_t Id = 0;
  for (int c = 0; c < 8; ++c) {
    Build[c] = {static_cast<std::uint8_t>(c + 1), 0, {}};
    for (int s = 0; s < 8; ++s) {
      while (!SkillInUse(++Id)) {
      }
      Build[c].Skills[s] = Id;
    }
  }
  Build[6].Skills[0] = Build[6].Skills[1] = 0;
  return Build;
}

struct TSlot {
  int Slot, Char; // column and row, 0 to 7
};

class SlotTest : public StagedWindowTest {
protected:
  void SetUp() override {
    StagedWindowTest::SetUp();
    OpenBuild(NumberedBuild());
    MainForm->ShowSkillInfo(0);
    Driver.Show(*MainForm);
  }

public: // for the table's steps
  TMainForm& F() { return *MainForm; }
  // A tap in the middle of a cell; on the marked cell it reaches the frame.
  void TapCell(TSlot S) { Driver.Tap(F(), 32 + 26 * S.Slot + 12, 2 + 26 * S.Char + 12); }
  void TapRightLabel() { Driver.Tap(F(), 230, 216); }
  std::int32_t Skill(TSlot S) { return F().Team[S.Char].Skills[S.Slot]; }
  static std::int32_t Built(TSlot S) { return NumberedBuild()[S.Char].Skills[S.Slot]; }

  void ExpectMarked(TSlot S) {
    EXPECT_EQ(F().SelSlot, S.Slot);
    EXPECT_EQ(F().SelChar, S.Char);
    EXPECT_EQ(F().Focus->Left(), 31 + 26 * S.Slot);
    EXPECT_EQ(F().Focus->Top(), 1 + 26 * S.Char);
  }
  void ExpectTexts(const std::string& Title, const std::string& Desc, const std::string& Right) {
    EXPECT_EQ(F().TitleLabel->Caption(), Title);
    EXPECT_EQ(F().DescLabel->Caption(), Desc);
    EXPECT_EQ(F().RightTitleLabel->Caption(), Right);
  }
  void ExpectModeTexts(int Mode) {
    if (Mode == 1) ExpectTexts(mode1, mode1hint, modexdelete);
    if (Mode == 2) ExpectTexts(mode2, mode2hint, modexdelete);
  }
  // The labels describe skill Id (the welcome texts for 0), and it is the one last described.
  void ExpectDescribed(std::int32_t Id) {
    EXPECT_EQ(F().ShownSkill, Id);
    if (Id == 0)
      ExpectTexts(progresswelcome, quickhelp, "");
    else
      ExpectTexts(SkillTitle(SkillData[Id]), DescriptionLine(SkillData[Id]),
                  CostLine(SkillData[Id]));
  }
  // From select mode: marks and describes S by a tap, then taps the frame until Mode.
  void Arrange(TSlot S, int Mode) {
    ASSERT_EQ(SlotMode, 0);
    // A tap on the marked cell would reach the frame: a neighbour is marked first.
    if (F().SelSlot == S.Slot && F().SelChar == S.Char) TapCell({S.Slot == 0 ? 1 : 0, S.Char});
    TapCell(S);
    for (int i = 0; i < Mode; ++i) TapCell(S);
    ASSERT_EQ(SlotMode, Mode);
  }
};

// --- The slot mode's table, row by row.

constexpr TSlot Marked{1, 1};
constexpr TSlot Other{5, 3};

struct TModeRow {
  const char* Name;
  int From;
  std::function<void(SlotTest&)> Event;
  int To;
  std::function<void(SlotTest&)> Effect;
};

TEST_F(SlotTest, EveryRowOfTheSlotModeTable) {
  const std::vector<TModeRow> Rows = {
      {"select, frame: swap", 0, [](SlotTest& T) { T.TapCell(Marked); }, 1,
       [](SlotTest& T) { T.ExpectModeTexts(1); }},
      {"swap, frame: copy", 1, [](SlotTest& T) { T.TapCell(Marked); }, 2,
       [](SlotTest& T) { T.ExpectModeTexts(2); }},
      {"copy, frame: select with the last described skill", 2,
       [](SlotTest& T) { T.TapCell(Marked); }, 0,
       [](SlotTest& T) { T.ExpectDescribed(Built(Marked)); }},
      {"swap, another cell: exchanged", 1, [](SlotTest& T) { T.TapCell(Other); }, 0,
       [](SlotTest& T) {
         EXPECT_EQ(T.Skill(Other), Built(Marked));
         EXPECT_EQ(T.Skill(Marked), Built(Other));
         T.ExpectMarked(Other);
         T.ExpectDescribed(Built(Marked));
       }},
      {"copy, another cell: copied", 2, [](SlotTest& T) { T.TapCell(Other); }, 0,
       [](SlotTest& T) {
         EXPECT_EQ(T.Skill(Other), Built(Marked));
         EXPECT_EQ(T.Skill(Marked), Built(Marked));
         T.ExpectMarked(Other);
         T.ExpectDescribed(Built(Marked));
       }},
      {"select, another cell: marked and described", 0, [](SlotTest& T) { T.TapCell(Other); }, 0,
       [](SlotTest& T) {
         EXPECT_EQ(T.F().Team, NumberedBuild());
         T.ExpectMarked(Other);
         T.ExpectDescribed(Built(Other));
       }},
      {"swap, right-hand label: emptied", 1, [](SlotTest& T) { T.TapRightLabel(); }, 0,
       [](SlotTest& T) {
         EXPECT_EQ(T.Skill(Marked), 0);
         T.ExpectDescribed(0);
       }},
      {"copy, right-hand label: emptied", 2, [](SlotTest& T) { T.TapRightLabel(); }, 0,
       [](SlotTest& T) {
         EXPECT_EQ(T.Skill(Marked), 0);
         T.ExpectDescribed(0);
       }},
      {"select, right-hand label: nothing", 0, [](SlotTest& T) { T.TapRightLabel(); }, 0,
       [](SlotTest& T) {
         EXPECT_EQ(T.F().Team, NumberedBuild());
         T.ExpectDescribed(Built(Marked));
       }},
  };
  for (const TModeRow& Row : Rows) {
    SCOPED_TRACE(Row.Name);
    OpenBuild(NumberedBuild());
    F().ShowSkillInfo(0);
    Arrange(Marked, Row.From);
    Row.Event(*this);
    EXPECT_EQ(SlotMode, Row.To);
    Row.Effect(*this);
    EXPECT_EQ(F().ShownTeam, F().Team); // every change is drawn at once
  }
  // Arrow keys, in every mode: the mark moves, nothing else.
  for (int Mode : {0, 1, 2}) {
    SCOPED_TRACE("arrow key in mode " + std::to_string(Mode));
    OpenBuild(NumberedBuild());
    F().ShowSkillInfo(0);
    Arrange(Marked, Mode);
    const std::string Title = F().TitleLabel->Caption();
    Driver.PressKey(F(), VK_DOWN);
    EXPECT_EQ(SlotMode, Mode);
    ExpectMarked({Marked.Slot, Marked.Char + 1});
    EXPECT_EQ(F().TitleLabel->Caption(), Title);
    EXPECT_EQ(F().Team, NumberedBuild());
  }
}

TEST_F(SlotTest, GridTapsAndKeysActOnlyWhileTheFrameIsVisible) {
  Arrange(Marked, 1);
  F().Focus->Hide();
  TapCell(Other);
  Driver.PressKey(F(), VK_RIGHT);
  EXPECT_EQ(F().Team, NumberedBuild());
  EXPECT_EQ(SlotMode, 1);
  ExpectModeTexts(1);
  ExpectMarked(Marked);
  // After any key the frame stands over the marked slot, even a hidden frame.
  F().Focus->SetLeft(0);
  Driver.PressKey(F(), VK_LEFT);
  ExpectMarked(Marked);
}

TEST_F(SlotTest, TheFramesRingOverTheNeighboursGapsStepsTheMode) {
  Arrange(Marked, 0);      // frame from (57, 27) to (82, 52) of the window
  Driver.Tap(F(), 57, 40); // its left ring, over the gap of slot 0
  EXPECT_EQ(SlotMode, 1);
  Driver.Tap(F(), 70, 27); // its top ring, over the gap of row 0
  EXPECT_EQ(SlotMode, 2);
  ExpectMarked(Marked);
  // One pixel further is slot 0's gap, which belongs to slot 0: the copy lands there.
  Driver.Tap(F(), 56, 40);
  EXPECT_EQ(Skill({0, 1}), Built(Marked));
  ExpectMarked({0, 1});
  EXPECT_EQ(SlotMode, 0);
}

struct TArrowCase {
  TSlot From;
  std::uint16_t Key;
  TSlot To;
};

TEST_F(SlotTest, ArrowKeysMoveTheMarkAndWrapAtBothEnds) {
  const TArrowCase Cases[] = {
      {{0, 3}, VK_LEFT, {7, 3}}, {{7, 3}, VK_RIGHT, {0, 3}}, {{4, 0}, VK_UP, {4, 7}},
      {{4, 7}, VK_DOWN, {4, 0}}, {{3, 5}, VK_LEFT, {2, 5}},  {{3, 5}, VK_RIGHT, {4, 5}},
      {{3, 5}, VK_UP, {3, 4}},   {{3, 5}, VK_DOWN, {3, 6}},  {{7, 7}, VK_DOWN, {7, 0}},
      {{0, 0}, VK_UP, {0, 7}},   {{3, 5}, VK_SPACE, {3, 5}}, {{3, 5}, VK_DELETE, {3, 5}},
  };
  for (const TArrowCase& Case : Cases) {
    SCOPED_TRACE(std::to_string(Case.From.Slot) + ", " + std::to_string(Case.From.Char) + " key " +
                 std::to_string(Case.Key));
    Arrange(Case.From, 0);
    Driver.PressKey(F(), Case.Key);
    ExpectMarked(Case.To);
    ExpectDescribed(Built(Case.From)); // keys describe nothing
  }
  // Eight steps in one direction come back.
  Arrange({2, 2}, 0);
  for (int i = 0; i < 8; ++i) Driver.PressKey(F(), VK_UP);
  ExpectMarked({2, 2});
}

TEST_F(SlotTest, SwapAndCopyActFromTheSlotTheKeysReached) {
  Arrange({2, 2}, 1);
  Driver.PressKey(F(), VK_RIGHT);
  Driver.PressKey(F(), VK_UP);
  ExpectModeTexts(1);
  TapCell({6, 5});
  EXPECT_EQ(Skill({6, 5}), Built({3, 1}));
  EXPECT_EQ(Skill({3, 1}), Built({6, 5}));
  EXPECT_EQ(Skill({2, 2}), Built({2, 2}));
  ExpectDescribed(Built({3, 1}));

  Arrange({0, 0}, 2);
  Driver.PressKey(F(), VK_LEFT); // wraps to slot 8
  ExpectModeTexts(2);
  TapCell({4, 4});
  EXPECT_EQ(Skill({4, 4}), Built({7, 0}));
  EXPECT_EQ(Skill({7, 0}), Built({7, 0}));

  // The right-hand label empties the slot the keys reached.
  Arrange({1, 7}, 1);
  Driver.PressKey(F(), VK_DOWN);
  TapRightLabel();
  EXPECT_EQ(Skill({1, 0}), 0);
  EXPECT_EQ(Skill({1, 7}), Built({1, 7}));
}

TEST_F(SlotTest, ExchangingOrCopyingEqualSkillsDrawsNothing) {
  TBitmap& Grid = F().SkillView->Picture().Bitmap();
  int Drawn = 0;
  Grid.OnChange = [&Drawn, Repaint = Grid.OnChange] {
    ++Drawn;
    Repaint();
  };
  Arrange({0, 6}, 1); // two empty slots
  TapCell({1, 6});
  Arrange({1, 6}, 2);
  TapCell({0, 6});
  // A slot with itself: the second gap column right of the marked cell lies beside the
  // frame and belongs to the marked slot.
  Arrange({5, 5}, 1);
  Driver.Tap(F(), 32 + 26 * 5 + 25, 2 + 26 * 5 + 12);
  ExpectMarked({5, 5});
  EXPECT_EQ(SlotMode, 0);
  EXPECT_EQ(Drawn, 0);
  EXPECT_EQ(F().Team, NumberedBuild());
  // A real exchange draws both cells.
  Arrange({0, 6}, 1);
  TapCell({0, 5});
  EXPECT_EQ(Drawn, 2);
}

TEST_F(SlotTest, ThreeTapsOnTheFrameBringBackTheLastDescription) {
  // Nothing described since the welcome texts: they come back.
  F().ShowSkillInfo(0);
  for (int i = 0; i < 3; ++i) TapCell({0, 0});
  EXPECT_EQ(SlotMode, 0);
  ExpectDescribed(0);
  // A skill described from elsewhere (the chooser) is the one that comes back.
  F().ShowSkillInfo(90);
  for (int i = 0; i < 3; ++i) TapCell({0, 0});
  ExpectDescribed(90);
  EXPECT_EQ(F().Team, NumberedBuild());
}

TEST_F(SlotTest, TheEmptiedSlotShowsSkillZerosIcon) {
  Arrange({3, 3}, 2);
  TapRightLabel();
  EXPECT_EQ(Skill({3, 3}), 0);
  ExpectDescribed(0);
  const TBitmap Painted = PaintedWindow(Driver, F(), "slots_emptied");
  EXPECT_EQ(FirstDifference(Painted, {32 + 26 * 3, 2 + 26 * 3}, *IconLib,
                            {24 * SkillData[0].IconIndex, 0}),
            "");
  EXPECT_NE(FirstDifference(Painted, {32 + 26 * 3, 2 + 26 * 3}, *IconLib,
                            {24 * SkillData[Built({3, 3})].IconIndex, 0}),
            "");
}

TEST_F(SlotTest, TheKeyHandlerPassesTheKeyOn) {
  for (std::uint16_t Key : {VK_LEFT, VK_RETURN, VK_SPACE}) {
    std::uint16_t Passed = Key;
    F().FormKeyDown(&F(), Passed, 0);
    EXPECT_EQ(Passed, Key);
  }
}

TEST_F(SlotTest, ScreenshotsOfEachModesTexts) {
  Arrange({2, 4}, 0);
  Driver.Screenshot(F(), "slots_mode0_select");
  TapCell({2, 4});
  ExpectModeTexts(1);
  Driver.Screenshot(F(), "slots_mode1_swap");
  TapCell({2, 4});
  ExpectModeTexts(2);
  Driver.Screenshot(F(), "slots_mode2_copy");
  TapCell({2, 4});
  ExpectDescribed(Built({2, 4}));
}

} // namespace
