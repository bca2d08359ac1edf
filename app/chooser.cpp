// The skill chooser panel: profession icons, filter tabs, the sorted skill list, the preview
// and the insertion into the marked slot.
#include "app/chooser.h"

#include <optional>

#include "app/unit1.h"
#include "data/teambuildfile.h"

void FillChooserTab(std::uint8_t Profession, const TAttributeList& Attributes, int Tab,
                    TStrings& List) {
  if (Tab < 1 || Tab > 7) return;
  if (Profession != 0) {
    FillSkillList(Profession, Attributes[static_cast<std::size_t>(Tab)], AnyFilter, List);
    return;
  }
  auto Fill = [&List](const TCommonTab& Common) {
    FillSkillList(Common.Profession, Common.Attribute, Common.Campaign, List);
  };
  if (Tab <= static_cast<int>(CommonTabs.size()))
    Fill(CommonTabs[static_cast<std::size_t>(Tab - 1)]);
  else if (Tab == CommonAllTab)
    for (const TCommonTab& Common : CommonTabs) Fill(Common);
}

namespace {

// The skill number of the list's selected item; none while nothing is selected.
std::optional<std::int32_t> SelectedSkill(TListBox& List) {
  int Index = List.ItemIndex();
  if (Index < 0) return std::nullopt;
  return SkillNumberFromItem(List.Items()[Index]);
}

// Tab2 to the tab numbered Last, each after the one before it at its present width.
void PlaceTabs(const std::array<TLabel*, 7>& Tabs, int Last) {
  for (int i = 1; i < Last; ++i) {
    const TLabel& Before = *Tabs[static_cast<std::size_t>(i - 1)];
    Tabs[static_cast<std::size_t>(i)]->SetLeft(NextTabLeft(Before.Left(), Before.Width()));
  }
}

// A refill keeps the list from painting per item and shows it again whatever happens.
class TRefill {
public:
  explicit TRefill(TListBox& List) : FList(List) {
    FList.Hide();
    FList.Items().BeginUpdate();
  }
  TRefill(const TRefill&) = delete;
  TRefill& operator=(const TRefill&) = delete;
  ~TRefill() {
    FList.Items().EndUpdate();
    FList.Show();
  }

private:
  TListBox& FList;
};

} // namespace

void TMainForm::ShowSkillsClick(TObject* /*Sender*/) {
  if (SkillListBox->Visible()) {
    SkillListBox->Hide();
    Focus->Show();
    SetFocus();
    return;
  }
  // The chooser opens only over a team build on screen.
  if (!Focus->Visible()) return;
  Focus->Hide();
  DrawSelSkill(true);
  SkillListBox->Show();
  try {
    SkillListingBox->SetFocus();
  } catch (const Exception&) {
    // The panel is open either way; the keys then reach the window.
  }
}

void TMainForm::SkillsFor0Click(TObject* /*Sender*/) {
  FilterProf = 0;
  for (std::size_t i = 0; i < Tabs.size(); ++i) Tabs[i]->SetVisible(i < CommonAllTab);
  for (std::size_t i = 0; i < CommonTabs.size(); ++i)
    Tabs[i]->SetCaption(std::string(CommonTabs[i].Caption));
  Tabs[CommonAllTab - 1]->SetCaption(std::string(CommonAllCaption));
  PlaceTabs(Tabs, CommonAllTab);
  for (int i = 0; i < CommonAllTab; ++i) Tabs[static_cast<std::size_t>(i)]->SetColor(clBtnFace);
  SelProf->SetLeft(ProfessionIconLeft(0));
}

void TMainForm::SkillsForClick(TObject* Sender) {
  int Profession = SeriesNumber(Sender, "SkillsFor");
  if (Profession < 1 || Profession > 10) return;
  FilterProf = static_cast<std::uint8_t>(Profession);
  ProfessionAttributeList(FilterProf, FilterAttrs);
  for (TLabel* Tab : Tabs) Tab->SetColor(clBtnFace);
  // Professions with five attributes have a seventh tab; a hidden one keeps its caption.
  bool SeventhTab = FilterAttrs[7] != -1;
  for (std::size_t i = 1; i <= 6; ++i) {
    Tabs[i - 1]->Show();
    Tabs[i - 1]->SetCaption(AttributeName(FilterAttrs[i]));
  }
  Tabs[6]->SetVisible(SeventhTab);
  if (SeventhTab) Tabs[6]->SetCaption(AttributeName(FilterAttrs[7]));
  PlaceTabs(Tabs, 7);
  SelProf->SetLeft(ProfessionIconLeft(Profession));
}

void TMainForm::TabClick(TObject* Sender) {
  int Tab = SeriesNumber(Sender, "Tab");
  if (Tab < 1 || Tab > static_cast<int>(Tabs.size())) return;
  for (TLabel* Each : Tabs) Each->SetColor(clBtnFace);
  Tabs[static_cast<std::size_t>(Tab - 1)]->SetColor(clWindow);
  {
    TRefill Refill(*SkillListingBox);
    SkillListingBox->Items().Clear();
    FillChooserTab(FilterProf, FilterAttrs, Tab, SkillListingBox->Items());
  }
  // The list sorts itself: item 0 is the first skill by name; an empty list selects nothing.
  SkillListingBox->SetItemIndex(0);
  SkillListingBox->SetFocus();
  DrawSelSkill(true);
}

void TMainForm::SkillListingBoxClick(TObject* /*Sender*/) {
  auto Skill = SelectedSkill(*SkillListingBox);
  if (!Skill || !SkillListBox->Visible()) return;
  ShowSkillInfo(*Skill);
  DrawSkillIcon(*Skill, PreviewIcon->Canvas(), 0, 0);
}

void TMainForm::SkillListingBoxKeyDown(TObject* Sender, std::uint16_t& Key, TShiftState /*Shift*/) {
  // Enter describes and previews; the key goes on to the list.
  if (Key == VK_RETURN) SkillListingBoxClick(Sender);
}

void TMainForm::SkillListingBoxDblClick(TObject* /*Sender*/) {
  if (!SelectedSkill(*SkillListingBox) || !SkillListBox->Visible()) return;
  // The tap that began the double tap has described the item: the description's skill goes in.
  Team[static_cast<std::size_t>(SelChar)].Skills[static_cast<std::size_t>(SelSlot)] = ShownSkill;
  SkillListBox->Hide();
  SetFocus();
  Focus->Show();
  RedrawTeam();
}

void TMainForm::DrawSelSkill(bool Describe) {
  auto Skill = SelectedSkill(*SkillListingBox);
  if (!Skill) return;
  if (Describe) ShowSkillInfo(*Skill);
  DrawSkillIcon(*Skill, PreviewIcon->Canvas(), 0, 0);
}
