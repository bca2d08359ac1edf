// Slot selection, swap and copy.
#include <algorithm>
#include <utility>

#include "app/grid.h"
#include "app/unit1.h"

namespace tmc = tarvilmobileconstants;

namespace {

// The frame's ring around the marked cell.
void PlaceFrame(TMainForm& F) {
  const TPoint At = FramePlace(F.SelSlot, F.SelChar, F.SkillView->Left(), F.SkillView->Top());
  F.Focus->SetLeft(At.X);
  F.Focus->SetTop(At.Y);
}

void ShowModeTexts(TMainForm& F, const char* Title, const char* Hint) {
  F.RightTitleLabel->SetCaption(tmc::modexdelete);
  F.TitleLabel->SetCaption(Title);
  F.DescLabel->SetCaption(Hint);
}

} // namespace

void TMainForm::SkillViewMouseDown(TObject* /*Sender*/, TMouseButton /*Button*/,
                                   TShiftState /*Shift*/, int X, int Y) {
  if (!Focus->Visible()) return;
  std::int32_t& Marked = Team[SelChar].Skills[SelSlot];
  // A cell's gaps belong to it; the clamp keeps a tap on the grid's edge inside the team.
  SelSlot = std::clamp(SlotAt(X), 0, 7);
  SelChar = std::clamp(SlotAt(Y), 0, 7);
  std::int32_t& Tapped = Team[SelChar].Skills[SelSlot];
  if (SlotMode == 1) {
    std::swap(Tapped, Marked);
    RedrawTeam();
  } else if (SlotMode == 2) {
    Tapped = Marked;
    RedrawTeam();
  }
  PlaceFrame(*this);
  // Describing ends swap and copy mode: each acts once.
  ShowSkillInfo(Tapped);
}

void TMainForm::FocusMouseDown(TObject* /*Sender*/, TMouseButton /*Button*/, TShiftState /*Shift*/,
                               int /*X*/, int /*Y*/) {
  switch (SlotMode) {
  case 1:
    SlotMode = 2;
    ShowModeTexts(*this, tmc::mode2, tmc::mode2hint);
    break;
  case 2:
    ShowSkillInfo(ShownSkill);
    break;
  default:
    SlotMode = 1;
    ShowModeTexts(*this, tmc::mode1, tmc::mode1hint);
    break;
  }
}

void TMainForm::RightTitleLabelClick(TObject* /*Sender*/) {
  if (SlotMode == 0) return;
  Team[SelChar].Skills[SelSlot] = 0;
  ShowSkillInfo(0);
  RedrawTeam();
}

void TMainForm::FormKeyDown(TObject* Sender, std::uint16_t& Key, TShiftState /*Shift*/) {
  if (Focus->Visible()) {
    switch (Key) {
    case VK_RETURN:
      ShowSkillsClick(Sender);
      break;
    case VK_LEFT:
      SelSlot = StepBack(SelSlot);
      break;
    case VK_RIGHT:
      SelSlot = StepOn(SelSlot);
      break;
    case VK_UP:
      SelChar = StepBack(SelChar);
      break;
    case VK_DOWN:
      SelChar = StepOn(SelChar);
      break;
    default:
      break;
    }
  }
  PlaceFrame(*this);
}
