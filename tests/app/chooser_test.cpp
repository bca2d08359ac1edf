// The skill chooser panel by real taps and keys: opening and closing, the profession icons and
// their tabs, the sorted list, its preview and description, and the insertion into the slot.
#include "staged_load.h"

#include <string>
#include <vector>

#include "app/chooser.h"
#include "app/grid.h"

namespace {

using TTexts = std::vector<std::string>;

// Common skills of each kind the tabs tell apart, and warrior and ranger skills; the names
// sort otherwise than the numbers. Windows-1252 text, as the databases are.
constexpr char Database[] = "5;Z\xE4her Geist;;Ein Geist.;0;-1;21;0;0;5;1;10;0;0;0;0\r\n"
                            "6;Nachtwache;;Wacht.;3;-1;21;0;0;5;1;10;0;0;0;1\r\n"
                            "7;Kurzick-Gunst;;;2;-5;21;0;0;5;0;10;0;0;0;1\r\n"
                            "8;Luxon-Gunst;;;2;-4;21;0;0;5;0;10;0;0;0;1\r\n"
                            "9;Asura-Einsicht;;;4;-6;21;0;0;5;0;10;0;0;0;1\r\n"
                            "10;Wut;;;0;17;21;1;0;5;0;10;0;0;0;0\r\n"
                            "11;Ansturm;;;0;17;21;1;0;5;0;10;0;0;0;0\r\n"
                            "13;Axthieb;;;0;18;21;1;0;5;0;10;0;0;1;0\r\n"
                            "14;Kampfschrei;;;0;-1;21;1;0;5;0;10;0;0;0;0\r\n"
                            "15;Pfeilhagel;;;0;23;21;2;0;5;0;10;0;0;0;0\r\n";

// The marked slot: slot 3 of character 2, holding the ranger's skill.
constexpr int MarkedSlot = 2, MarkedChar = 1;
constexpr std::int32_t MarkedSkill = 15;

class ChooserTest : public StagedWindowTest {
protected:
  void SetUp() override {
    StagedWindowTest::SetUp();
    F = MainForm;
    LoadSkillData(Driver.WriteFile("skilldata/chooser.csv", Database));
    // What the load leaves in the panel: the profession icons, and the first list (the
    // common skills without an attribute) with item 0 previewed but not described.
    for (size_t i = 0; i < F->SkillsFor.size(); ++i)
      ProfIcons->GetBitmap(static_cast<int>(i), F->SkillsFor[i]->Picture().Bitmap());
    FilterProf = 0;
    FilterAttrs = {};
    F->ShowSkillInfo(MarkedSkill);
    FillSkillList(0, -1, 255, F->SkillListingBox->Items());
    F->SkillListingBox->SetItemIndex(0);
    F->DrawSelSkill(false);
    TTeamBuild Build{};
    Build[MarkedChar].Skills[MarkedSlot] = MarkedSkill;
    Build[7].Skills = {5, 6, 7, 9, 10, 11, 13, 14};
    OpenBuild(Build);
    F->SelSlot = MarkedSlot;
    F->SelChar = MarkedChar;
    const TPoint Frame = FramePlace(MarkedSlot, MarkedChar, 32, 2);
    F->Focus->SetLeft(Frame.X);
    F->Focus->SetTop(Frame.Y);
    Driver.Show(*F);
  }
  void TearDown() override {
    FilterProf = 0;
    FilterAttrs = {};
    StagedWindowTest::TearDown();
  }

  // The client coordinates of a control on the chooser panel, at its middle.
  void TapOnPanel(const TControl& C) {
    Driver.Tap(*F, F->SkillListBox->Left() + C.Left() + C.Width() / 2,
               F->SkillListBox->Top() + C.Top() + C.Height() / 2);
  }
  void TapIcon(int Profession) { TapOnPanel(*F->SkillsFor[static_cast<size_t>(Profession)]); }
  void TapTab(int Tab) { TapOnPanel(*F->Tabs[static_cast<size_t>(Tab - 1)]); }
  void ToggleChooser() { ASSERT_TRUE(Driver.ChooseMenuItem(*F, "Fertigkeiten")); }

  // Where the preview or a grid cell differs from the library's icon of Skill; empty when not.
  static std::string PreviewDifference(TMainForm& F, std::int32_t Skill) {
    return FirstDifference(F.PreviewIcon->Picture().Bitmap(), {0, 0}, *IconLib,
                           {IconSize * SkillIconIndex(Skill), 0});
  }
  static std::string CellDifference(TMainForm& F, int Slot, int Char, std::int32_t Skill) {
    return FirstDifference(F.SkillView->Picture().Bitmap(), CellOrigin(Slot, Char), *IconLib,
                           {IconSize * SkillIconIndex(Skill), 0});
  }
  // A mark in a grid cell, which a redrawing of that cell would cover.
  void MarkCell(int Slot, int Char) {
    const TPoint At = CellOrigin(Slot, Char);
    F->SkillView->Canvas().Brush().Color = clRed;
    F->SkillView->Canvas().FillRect(Rect(At.X, At.Y, At.X + IconSize, At.Y + IconSize));
  }
  bool CellMarked(int Slot, int Char) {
    const TPoint At = CellOrigin(Slot, Char);
    return PixelOf(F->SkillView->Picture().Bitmap(), At.X + 12, At.Y + 12) == clRed;
  }
  void ExpectFrameAtTheMarkedSlot() {
    EXPECT_TRUE(F->Focus->Visible());
    EXPECT_EQ(F->Focus->Left(), FramePlace(MarkedSlot, MarkedChar, 32, 2).X);
    EXPECT_EQ(F->Focus->Top(), FramePlace(MarkedSlot, MarkedChar, 32, 2).Y);
  }

  TTexts ListNames() {
    TTexts Names;
    TStrings& Items = F->SkillListingBox->Items();
    for (int i = 0; i < Items.Count(); ++i)
      Names.push_back(Items[i].substr(0, Items[i].find("  ")));
    return Names;
  }
  TTexts VisibleCaptions() {
    TTexts Captions;
    for (TLabel* Tab : F->Tabs)
      if (Tab->Visible()) Captions.push_back(Tab->Caption());
    return Captions;
  }
  // Tabs 1 to Last each 5 pixels after the one before, the first at the panel's left.
  void ExpectTabsInARow(size_t Last) {
    EXPECT_EQ(F->Tabs[0]->Left(), 0);
    for (size_t i = 1; i < Last; ++i)
      EXPECT_EQ(F->Tabs[i]->Left(), F->Tabs[i - 1]->Left() + F->Tabs[i - 1]->Width() + 5)
          << F->Tabs[i]->Name();
  }
  // Only the tapped tab (0: none) stands out.
  void ExpectTabOut(int Tapped) {
    for (size_t i = 0; i < F->Tabs.size(); ++i)
      EXPECT_EQ(F->Tabs[i]->Color(), static_cast<int>(i) + 1 == Tapped ? clWindow : clBtnFace)
          << F->Tabs[i]->Name();
  }
  // The selected item is described and previewed.
  void ExpectShown(int Skill, const std::string& Name) {
    EXPECT_EQ(F->ShownSkill, Skill);
    EXPECT_EQ(F->TitleLabel->Caption(), Name);
    EXPECT_EQ(PreviewDifference(*F, Skill), "");
  }

  TMainForm* F = nullptr;
};

TEST_F(ChooserTest, OpensOnlyOverATeamBuildAndDescribesTheListsSkill) {
  // The first load's preview, with the description left alone.
  EXPECT_EQ(F->ShownSkill, MarkedSkill);
  EXPECT_EQ(F->TitleLabel->Caption(), "Pfeilhagel");
  EXPECT_EQ(PreviewDifference(*F, 6), "");

  F->Focus->Hide();
  ToggleChooser();
  EXPECT_FALSE(F->SkillListBox->Visible()) << "no team build on screen";
  EXPECT_EQ(F->ShownSkill, MarkedSkill);

  F->Focus->Show();
  SlotMode = 1;
  ToggleChooser();
  EXPECT_TRUE(F->SkillListBox->Visible());
  EXPECT_FALSE(F->Focus->Visible());
  EXPECT_TRUE(F->SkillListingBox->Focused());
  // The list's selected skill, not the marked slot's, and select mode again.
  ExpectShown(6, "Nachtwache");
  EXPECT_EQ(SlotMode, 0);
  Driver.Screenshot(*F, "chooser_opened");
}

TEST_F(ChooserTest, ClosingWithTheSoftKeyChangesNeitherTheSlotNorTheGrid) {
  TTeamBuild Before = F->Team;
  MarkCell(MarkedSlot, MarkedChar);
  ToggleChooser();
  Driver.TapItem(*F->SkillListingBox, 1);
  ExpectShown(5, "Zäher Geist");
  ToggleChooser();
  EXPECT_FALSE(F->SkillListBox->Visible());
  ExpectFrameAtTheMarkedSlot();
  EXPECT_FALSE(F->SkillListingBox->Focused());
  EXPECT_EQ(F->Team, Before);
  EXPECT_EQ(F->TitleLabel->Caption(), "Zäher Geist");
  EXPECT_TRUE(CellMarked(MarkedSlot, MarkedChar)) << "the grid is not drawn again";

  // Enter on the grid opens it as the soft key does: the panel as it was left, and the
  // selected skill described again.
  F->ShowSkillInfo(MarkedSkill);
  Driver.PressKey(*F, VK_RETURN);
  EXPECT_TRUE(F->SkillListBox->Visible());
  EXPECT_EQ(F->SkillListingBox->ItemIndex(), 1);
  EXPECT_EQ(ListNames(), (TTexts{"Nachtwache", "Zäher Geist"}));
  ExpectShown(5, "Zäher Geist");
}

TEST_F(ChooserTest, ADoubleTapPutsTheSkillIntoTheMarkedSlotAndRedrawsThatCellOnly) {
  MarkCell(0, 0); // a cell that must not be drawn again
  ToggleChooser();
  TapIcon(1);
  TapTab(7);
  ASSERT_EQ(ListNames(), (TTexts{"Ansturm", "Axthieb", "Kampfschrei", "Wut"}));
  Driver.DoubleTapItem(*F->SkillListingBox, 3);
  EXPECT_EQ(F->Team[MarkedChar].Skills[MarkedSlot], 10);
  EXPECT_EQ(F->ShownTeam[MarkedChar].Skills[MarkedSlot], 10);
  EXPECT_FALSE(F->SkillListBox->Visible());
  ExpectFrameAtTheMarkedSlot();
  EXPECT_EQ(F->TitleLabel->Caption(), "Wut");
  EXPECT_EQ(CellDifference(*F, MarkedSlot, MarkedChar, 10), "");
  EXPECT_TRUE(CellMarked(0, 0));
  EXPECT_FALSE(F->SkillListingBox->Focused());
  // The window shows the new icon in the marked cell.
  TBitmap Painted = PaintedWindow(Driver, *F, "chooser_inserted");
  const TPoint Cell = CellOrigin(MarkedSlot, MarkedChar);
  EXPECT_EQ(FirstDifference(Painted, {32 + Cell.X, 2 + Cell.Y}, *IconLib,
                            {IconSize * SkillIconIndex(10), 0}),
            "");

  // The panel opens again as it was left: icon, tabs, list and selection.
  ToggleChooser();
  EXPECT_EQ(F->SelProf->Left(), 19);
  EXPECT_EQ(VisibleCaptions().size(), 7u);
  ExpectTabOut(7);
  EXPECT_EQ(ListNames(), (TTexts{"Ansturm", "Axthieb", "Kampfschrei", "Wut"}));
  EXPECT_EQ(F->SkillListingBox->ItemIndex(), 3);
  ExpectShown(10, "Wut");
}

TEST_F(ChooserTest, EnterInTheListDescribesAndPreviewsAndInsertsNothing) {
  TTeamBuild Before = F->Team;
  ToggleChooser();
  // Selected from code, so that only the key describes it.
  F->SkillListingBox->SetItemIndex(1);
  Driver.PressKey(*F, VK_RETURN);
  ExpectShown(5, "Zäher Geist");
  EXPECT_TRUE(F->SkillListBox->Visible());
  EXPECT_EQ(F->Team, Before);
  // The arrow keys move the selection, which is described as a tap would.
  Driver.PressKey(*F, VK_UP);
  ExpectShown(6, "Nachtwache");
  EXPECT_EQ(F->Team, Before);
}

struct TProfessionCase {
  int Profession;
  TTexts Captions;
  TTexts NoAttribute, All; // the lists of the "kein" and "alle" tabs
};

TEST_F(ChooserTest, AProfessionIconShowsItsAttributeTabsAndATabFillsTheList) {
  const TProfessionCase Cases[] = {
      {1,
       {"Stärke", "Axt", "Hammer", "Schwert", "Taktik", "kein", "alle"},
       {"Kampfschrei"},
       {"Ansturm", "Axthieb", "Kampfschrei", "Wut"}},
      {2, {"FKenntnis", "Tier", "Treff", "Überleben", "kein", "alle"}, {}, {"Pfeilhagel"}},
  };
  ToggleChooser();
  for (const TProfessionCase& Case : Cases) {
    SCOPED_TRACE(Case.Profession);
    TapIcon(Case.Profession);
    EXPECT_EQ(FilterProf, Case.Profession);
    EXPECT_EQ(VisibleCaptions(), Case.Captions);
    ExpectTabsInARow(7); // a hidden seventh tab too
    ExpectTabOut(0);
    EXPECT_EQ(F->SelProf->Left(), 19 * Case.Profession);
    int NoAttributeTab = static_cast<int>(Case.Captions.size()) - 1;
    // The list stays as it was until a tab is tapped.
    TTexts Before = ListNames();
    TapIcon(Case.Profession);
    EXPECT_EQ(ListNames(), Before);
    TapTab(NoAttributeTab);
    EXPECT_EQ(ListNames(), Case.NoAttribute);
    TapTab(NoAttributeTab + 1);
    EXPECT_EQ(ListNames(), Case.All);
    ExpectTabOut(NoAttributeTab + 1);
    EXPECT_EQ(F->SkillListingBox->ItemIndex(), 0);
    EXPECT_TRUE(F->SkillListingBox->Focused());
    if (Case.Profession == 1) {
      ExpectShown(11, "Ansturm");
      Driver.Screenshot(*F, "chooser_profession_seven_tabs");
    }
  }
  // The hidden seventh tab keeps the caption it had.
  EXPECT_EQ(F->Tabs[6]->Caption(), "alle");
  TapIcon(10);
  EXPECT_EQ(F->SelProf->Left(), 190);
}

TEST_F(ChooserTest, TheCommonSkillsHaveFiveTabsAndTheLastListsTheFourOthers) {
  ToggleChooser();
  TapIcon(1); // so that the common icon changes captions, places and colours
  TapTab(2);
  TapIcon(0);
  EXPECT_EQ(FilterProf, 0);
  EXPECT_EQ(VisibleCaptions(),
            (TTexts{"Factions PvE", "Nightfall PvE", "EotN PvE", "kein", "alle"}));
  ExpectTabsInARow(5);
  ExpectTabOut(0);
  EXPECT_EQ(F->SelProf->Left(), 0);
  EXPECT_EQ(ListNames(), TTexts{"Axthieb"}) << "the list waits for a tab";

  const std::vector<TTexts> Lists = {
      {"Kurzick-Gunst"},
      {"Nachtwache"},
      {"Asura-Einsicht"},
      {"Nachtwache", "Zäher Geist"},
      // A PvE-only common skill without an attribute comes from its campaign's list and from
      // the list without an attribute.
      {"Asura-Einsicht", "Kurzick-Gunst", "Nachtwache", "Nachtwache", "Zäher Geist"},
  };
  for (int Tab = 1; Tab <= 5; ++Tab) {
    SCOPED_TRACE(Tab);
    TapTab(Tab);
    EXPECT_EQ(ListNames(), Lists[static_cast<size_t>(Tab - 1)]);
    ExpectTabOut(Tab);
  }
  ExpectShown(9, "Asura-Einsicht");
  Driver.Screenshot(*F, "chooser_common_skills");
}

TEST_F(ChooserTest, ATabWithoutSkillsLeavesTheListEmptyAndTheRestAsItWas) {
  TTeamBuild Before = F->Team;
  ToggleChooser();
  TapIcon(1);
  TapTab(1);
  ExpectShown(11, "Ansturm");
  TapTab(3); // "Hammer": no such skill
  EXPECT_EQ(F->SkillListingBox->Items().Count(), 0);
  EXPECT_EQ(F->SkillListingBox->ItemIndex(), -1);
  ExpectTabOut(3);
  ExpectShown(11, "Ansturm");
  // Neither a double tap into the empty list nor Enter inserts or closes anything.
  Driver.DoubleTap(*F, 100, 100);
  Driver.PressKey(*F, VK_RETURN);
  EXPECT_TRUE(F->SkillListBox->Visible());
  EXPECT_EQ(F->Team, Before);
  EXPECT_TRUE(Driver.ModalsSeen().empty()) << "no error";
  ToggleChooser();
  EXPECT_FALSE(F->SkillListBox->Visible());
  EXPECT_EQ(F->Team, Before);
}

} // namespace
