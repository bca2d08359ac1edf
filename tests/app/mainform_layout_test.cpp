// The main window as its definition builds it: places, sizes, looks, menu, image lists, timer,
// event bindings, and which control a tap reaches where controls overlap.
#include "mainform_fixture.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// Sentinel width and height in the place table. Such a control is checked against TextSize instead
// of fixed numbers.
constexpr int FollowsText = -1;

// One row of the place table: the control's name, its parent's name, its position relative to that
// parent, its size and its visibility after creation.
struct TPlaceCase {
  std::string Name;
  std::string Parent;
  int Left, Top, Width, Height; // FollowsText: the size of the caption in the label's font
  bool Visible;
};

// Fixed controls are listed by hand. The per-character, per-profession and tab rows are generated,
// so their names must keep the "Char<n>Primary", "SkillsFor<i>" and "Tab<i>" forms.
std::vector<TPlaceCase> PlaceCases() {
  std::vector<TPlaceCase> Cases = {
      {"LoadingBackground", "MainForm", 24, 69, 216, 199, false},
      {"RightTitleLabel", "MainForm", 2, 211, 236, 12, true},
      {"SkillView", "MainForm", 32, 2, 206, 206, true},
      {"TitleLabel", "MainForm", 2, 211, FollowsText, FollowsText, true},
      {"DescLabel", "MainForm", 2, 222, 236, 44, true},
      {"Focus", "MainForm", 31, 1, 26, 26, false},
      {"LoadingProgress", "MainForm", 62, 117, 2, 2, false},
      {"SkillListBox", "MainForm", 2, 2, 236, 206, false},
      {"SettingsPanel", "MainForm", 2, 2, 236, 206, false},
      {"SelProf", "SkillListBox", -16, 0, 16, 16, true},
      {"PreviewIconBorder", "SkillListBox", 208, 0, 28, 28, true},
      {"PreviewIcon", "SkillListBox", 210, 2, 24, 24, true},
      {"SkillListingBox", "SkillListBox", 0, 28, 236, 178, true},
      {"DatabaseLabel", "SettingsPanel", 0, 0, FollowsText, FollowsText, true},
      {"ResSelLabel", "SettingsPanel", 0, 158, FollowsText, FollowsText, true},
      {"ResHint", "SettingsPanel", 0, 191, 236, 15, true},
      {"DBListBox", "SettingsPanel", 0, 16, 236, 136, true},
      {"LowResQVGA", "SettingsPanel", 0, 174, 78, 16, true},
      {"LowRes400", "SettingsPanel", 79, 174, 78, 16, true},
      {"HighResVGA", "SettingsPanel", 158, 174, 78, 16, true},
  };
  // Characters 5 to 8 stand 2 pixels higher than their grid rows.
  const int PrimaryTops[] = {2, 28, 54, 80, 104, 130, 156, 182};
  // Characters are numbered 1 to 8 in control names, while PrimaryTops is indexed from 0.
  for (int c = 1; c <= 8; ++c) {
    std::string Prefix = "Char" + std::to_string(c);
    Cases.push_back({Prefix + "Primary", "MainForm", 2, PrimaryTops[c - 1], 16, 16, true});
    // Each secondary sits 8 pixels right of and 8 below its primary. The two 16 x 16 pictures
    // share an 8 x 8 square, which the tap test relies on.
    Cases.push_back({Prefix + "Secondary", "MainForm", 10, PrimaryTops[c - 1] + 8, 16, 16, true});
  }
  // The 11 profession pictures stand 19 pixels apart inside SkillListBox: index 10 starts at 190.
  for (int i = 0; i <= 10; ++i)
    Cases.push_back({"SkillsFor" + std::to_string(i), "SkillListBox", 19 * i, 0, 16, 16, true});
  // The seven tabs sit at uneven lefts below the profession row, all hidden at creation.
  const int TabLefts[] = {0, 23, 46, 68, 92, 116, 140};
  for (int i = 1; i <= 7; ++i)
    Cases.push_back({"Tab" + std::to_string(i), "SkillListBox", TabLefts[i - 1], 17, FollowsText,
                     FollowsText, false});
  return Cases;
}

// The size a label of that font and caption takes when it sizes itself to its text.
std::pair<int, int> TextSize(const TLabel& Label) {
  // A parentless label with the same font and caption gives the size the text measuring produces.
  // An auto-sized label must come out equal.
  TLabel Probe(nullptr);
  Probe.Font() = Label.Font();
  Probe.SetCaption(Label.Caption());
  return {Probe.Width(), Probe.Height()};
}

class MainFormLayoutTest : public MainFormTest {
protected:
  // The layout as defined: no splash (the chosen database is missing), no fault.
  void SetUp() override {
    MainFormTest::SetUp();
    // An empty settings text means no settings file, so no database is chosen and no load can
    // start. Without the timer, the window stays as its definition builds it.
    WriteGoodFolder("");
    Create();
    // The timer's event would open the settings panel over the layout.
    TimerEnabledAtCreation = MainForm->Timer1->Enabled();
    MainForm->Timer1->SetEnabled(false);
  }

  // Records which control a tap reaches, in place of the handlers.
  void Spy(const std::vector<std::string>& Names) {
    for (const std::string& Name : Names) {
      TControl& C = Control<TControl>(Name);
      // Both click and mouse-down record the name, so a tap is counted whichever event the
      // platform delivers. Any handler the window bound is replaced.
      C.OnClick = [this, Name](TObject*) { Reached.push_back(Name); };
      C.OnMouseDown = [this, Name](TObject*, TMouseButton, TShiftState, int, int) {
        Reached.push_back(Name);
      };
    }
  }
  std::string TapReaches(int X, int Y) {
    Reached.clear();
    Driver.Tap(*MainForm, X, Y);
    Driver.ProcessEvents();
    // The last recorded name wins. "nothing" means no spied control took the tap.
    return Reached.empty() ? "nothing" : Reached.back();
  }

  std::vector<std::string> Reached;
  bool TimerEnabledAtCreation = false;
};

TEST_F(MainFormLayoutTest, EveryControlStandsAtItsPlaceWithItsSizeAndVisibility) {
  EXPECT_EQ(MainForm->Caption(), "Tarvil mobile");
  EXPECT_EQ(MainForm->ClientWidth(), 240);
  EXPECT_EQ(MainForm->ClientHeight(), 268);
  EXPECT_EQ(MainForm->Menu(), MainForm->MainMenu);
  for (const TPlaceCase& Case : PlaceCases()) {
    SCOPED_TRACE(Case.Name);
    const TControl& C = Control<TControl>(Case.Name);
    ASSERT_NE(C.Parent(), nullptr);
    EXPECT_EQ(C.Parent()->Name(), Case.Parent);
    EXPECT_EQ(C.Left(), Case.Left);
    EXPECT_EQ(C.Top(), Case.Top);
    if (Case.Width == FollowsText) {
      const auto& Label = Control<TLabel>(Case.Name);
      EXPECT_TRUE(Label.AutoSize());
      // Auto-sized labels are compared with the measured size of their own caption, so a font or
      // text change moves the expectation with it.
      EXPECT_EQ(std::pair(C.Width(), C.Height()), TextSize(Label));
    } else {
      EXPECT_EQ(C.Width(), Case.Width);
      EXPECT_EQ(C.Height(), Case.Height);
    }
    EXPECT_EQ(C.Visible(), Case.Visible);
  }
  // The title's start text is three blanks: a narrow label, but one of the title's height.
  EXPECT_GT(MainForm->TitleLabel->Width(), 0);
  // Three blanks still give a label of the title's height; their width is positive but under 20
  // pixels.
  EXPECT_LT(MainForm->TitleLabel->Width(), 20);
}

TEST_F(MainFormLayoutTest, TextsFontsAndColoursAreThoseOfTheDefinition) {
  TMainForm& F = *MainForm;
  EXPECT_EQ(F.Color(), clBtnFace);
  EXPECT_EQ(F.TitleLabel->Caption(), "   ");
  for (TLabel* Label : {F.TitleLabel, F.RightTitleLabel}) {
    // Font heights are compared by magnitude, so a height given as negative or positive passes
    // alike.
    EXPECT_EQ(std::abs(Label->Font().Height), 9) << Label->Name();
    EXPECT_TRUE(Label->Font().Bold) << Label->Name();
  }
  EXPECT_EQ(F.RightTitleLabel->Caption(), "");
  EXPECT_FALSE(F.RightTitleLabel->AutoSize());
  EXPECT_EQ(F.RightTitleLabel->Alignment(), TAlignment::taRightJustify);
  EXPECT_EQ(F.DescLabel->Caption(), "");
  EXPECT_FALSE(F.DescLabel->AutoSize());
  EXPECT_TRUE(F.DescLabel->WordWrap());
  EXPECT_EQ(std::abs(F.DescLabel->Font().Height), 9);
  EXPECT_FALSE(F.DescLabel->Font().Bold);

  EXPECT_EQ(F.LoadingBackground->Picture().Bitmap().Width(), 216);
  EXPECT_EQ(F.LoadingBackground->Picture().Bitmap().Height(), 199);
  for (const char* Empty :
       {"SkillView", "Char1Primary", "Char8Secondary", "SkillsFor0", "SkillsFor10", "PreviewIcon"})
    EXPECT_TRUE(Control<TImage>(Empty).Picture().Empty()) << Empty;

  EXPECT_EQ(F.Focus->Shape(), TShapeType::stRectangle);
  EXPECT_EQ(F.Focus->Pen().Color, clRed);
  EXPECT_EQ(F.Focus->Pen().Width, 1);
  EXPECT_EQ(F.Focus->Brush().Style, TBrushStyle::bsClear);
  const TColor LightBlue = RGBToColor(32, 144, 255);
  EXPECT_EQ(F.LoadingProgress->Pen().Color, LightBlue);
  EXPECT_EQ(F.LoadingProgress->Pen().Width, 1);
  // SelProf and PreviewIconBorder are solid shapes in the window colour, pen and brush alike.
  for (TShape* Background : {F.SelProf, F.PreviewIconBorder}) {
    EXPECT_EQ(Background->Pen().Color, clWindow) << Background->Name();
    EXPECT_EQ(Background->Brush().Color, clWindow) << Background->Name();
    EXPECT_EQ(Background->Brush().Style, TBrushStyle::bsSolid) << Background->Name();
  }

  for (int i = 1; i <= 7; ++i) {
    const auto& Tab = Control<TLabel>("Tab" + std::to_string(i));
    SCOPED_TRACE(Tab.Name());
    EXPECT_EQ(Tab.Caption(), "Tab1");
    EXPECT_FALSE(Tab.Transparent());
    EXPECT_EQ(Tab.Color(), clBtnFace);
    EXPECT_EQ(std::abs(Tab.Font().Height), 9);
  }
  EXPECT_TRUE(F.SkillListingBox->Sorted());
  EXPECT_EQ(F.SkillListingBox->BorderStyle(), TBorderStyle::bsNone);
  EXPECT_EQ(F.SkillListingBox->Items().Count(), 0);

  EXPECT_EQ(F.DatabaseLabel->Caption(), "Fertigkeitsdatenbank:");
  EXPECT_EQ(F.ResSelLabel->Caption(), "Bildschirmgröße und -Format:");
  EXPECT_EQ(F.ResHint->Caption(), "Tarvil ist nur fürs Hochformat gedacht!");
  EXPECT_EQ(F.ResHint->Alignment(), TAlignment::taCenter);
  EXPECT_FALSE(F.ResHint->AutoSize());
  // The settings panel's texts use a 12-pixel font, larger than the 9 of the main labels.
  for (TLabel* Label : {F.DatabaseLabel, F.ResSelLabel, F.ResHint})
    EXPECT_EQ(std::abs(Label->Font().Height), 12) << Label->Name();
  EXPECT_EQ(F.DBListBox->Mask(), "*.csv");
  EXPECT_EQ(F.DBListBox->FileType(), ftNormal);
  EXPECT_EQ(F.DBListBox->BorderStyle(), TBorderStyle::bsNone);
  EXPECT_EQ(F.LowResQVGA->Caption(), "240x320");
  EXPECT_EQ(F.LowRes400->Caption(), "240x400");
  EXPECT_EQ(F.HighResVGA->Caption(), "480x640");
}

TEST_F(MainFormLayoutTest, TabOrderOfThePanelsAndTheirControls) {
  TMainForm& F = *MainForm;
  EXPECT_EQ(F.SkillListBox->TabOrder(), 0);
  EXPECT_EQ(F.SettingsPanel->TabOrder(), 1);
  EXPECT_EQ(F.SkillListingBox->TabOrder(), 0);
  EXPECT_EQ(F.DBListBox->TabOrder(), 0);
  EXPECT_EQ(F.LowResQVGA->TabOrder(), 1);
  EXPECT_EQ(F.LowRes400->TabOrder(), 2);
  EXPECT_EQ(F.HighResVGA->TabOrder(), 3);
}

TEST_F(MainFormLayoutTest, TheMenuIsTheTwoSoftKeys) {
  TMenuItem& Bar = MainForm->MainMenu->Items();
  ASSERT_EQ(Bar.Count(), 2);
  EXPECT_EQ(Bar.Items(0), MainForm->MenuFile);
  EXPECT_EQ(Bar.Items(0)->Caption(), "Datei");
  EXPECT_EQ(Bar.Items(1), MainForm->ShowSkills);
  EXPECT_EQ(Bar.Items(1)->Caption(), "Fertigkeiten");
  EXPECT_TRUE(MainForm->ShowSkills->Enabled());
  EXPECT_EQ(MainForm->ShowSkills->Count(), 0);

  struct TItem {
    std::string Name, Caption;
    bool Enabled;
  };
  const std::vector<TItem> Expected = {
      {"FileNew", "Neu", false},
      {"FileOpen", "Öffnen", false},
      {"FileSave", "Speichern", false},
      {"FileSaveAs", "Speichern unter", false},
      {"Divider1", "-", true},
      {"FileSettings", "Einstellungen", true},
      {"FileCreateScreenshot", "Screenshot machen", false},
      {"Divider2", "-", true},
      {"FileHelp", "Hilfe", true},
      {"FileAbout", "Info", true},
      {"Divider3", "-", true},
      {"FileExit", "Beenden", true},
  };
  ASSERT_EQ(MainForm->MenuFile->Count(), static_cast<int>(Expected.size()));
  for (int i = 0; i < MainForm->MenuFile->Count(); ++i) {
    const TMenuItem& Item = *MainForm->MenuFile->Items(i);
    SCOPED_TRACE(Expected[i].Name);
    EXPECT_EQ(Item.Name(), Expected[i].Name);
    EXPECT_EQ(Item.Caption(), Expected[i].Caption);
    EXPECT_EQ(Item.Enabled(), Expected[i].Enabled);
    // Every item except the three dividers has a click handler; a divider has none.
    EXPECT_EQ(static_cast<bool>(Item.OnClick), !Item.IsLine());
  }
}

TEST_F(MainFormLayoutTest, BothProfessionImageListsAndTheStartTimer) {
  TMainForm& F = *MainForm;
  EXPECT_EQ(F.ProfsSmall->Width(), 16);
  EXPECT_EQ(F.ProfsSmall->Height(), 16);
  EXPECT_EQ(F.ProfsSmall->Count(), 11);
  EXPECT_EQ(F.ProfsSmall->BkColor, clBtnFace);
  EXPECT_EQ(F.ProfsLarge->Width(), 32);
  EXPECT_EQ(F.ProfsLarge->Height(), 32);
  EXPECT_EQ(F.ProfsLarge->Count(), 11);
  EXPECT_EQ(F.ProfsLarge->BkColor, clNone);
  TBitmap Image;
  // Index 10 is the last of the 11 images; it must come out at the list's full 32-pixel width.
  F.ProfsLarge->GetBitmap(10, Image);
  EXPECT_EQ(Image.Width(), 32);

  EXPECT_EQ(F.Timer1->Interval(), 1);
  // Interval 1 with the timer enabled at creation makes the start event come right after showing.
  EXPECT_TRUE(TimerEnabledAtCreation);
  EXPECT_TRUE(static_cast<bool>(F.Timer1->OnTimer));
}

TEST_F(MainFormLayoutTest, EventsAreBoundWhereTheWindowHandlesThem) {
  TMainForm& F = *MainForm;
  EXPECT_TRUE(F.OnCreate && F.OnCloseQuery && F.OnKeyDown);
  auto Clicks = [&](const std::string& Name) {
    return static_cast<bool>(Control<TControl>(Name).OnClick);
  };
  auto MouseDowns = [&](const std::string& Name) {
    return static_cast<bool>(Control<TControl>(Name).OnMouseDown);
  };
  for (int c = 1; c <= 8; ++c) {
    EXPECT_TRUE(Clicks("Char" + std::to_string(c) + "Primary")) << c;
    EXPECT_TRUE(Clicks("Char" + std::to_string(c) + "Secondary")) << c;
  }
  for (int i = 0; i <= 10; ++i) EXPECT_TRUE(Clicks("SkillsFor" + std::to_string(i))) << i;
  for (int i = 1; i <= 7; ++i) EXPECT_TRUE(Clicks("Tab" + std::to_string(i))) << i;
  EXPECT_TRUE(MouseDowns("SkillView"));
  EXPECT_TRUE(MouseDowns("Focus"));
  EXPECT_TRUE(Clicks("RightTitleLabel"));
  EXPECT_TRUE(F.SkillListingBox->OnClick && F.SkillListingBox->OnDblClick &&
              F.SkillListingBox->OnKeyDown);
  EXPECT_TRUE(F.LowResQVGA->OnChange && F.LowRes400->OnChange && F.HighResVGA->OnChange);
  EXPECT_TRUE(F.ShowSkills->OnClick);
  // Controls that handle nothing.
  for (const char* Name : {"LoadingBackground", "TitleLabel", "DescLabel", "LoadingProgress",
                           "SelProf", "PreviewIconBorder", "PreviewIcon", "SkillListBox",
                           "SettingsPanel", "DatabaseLabel", "ResSelLabel", "ResHint"})
    EXPECT_FALSE(Clicks(Name) || MouseDowns(Name)) << Name;
  // The database list handles no events: choosing a database only takes effect when the panel is
  // accepted.
  EXPECT_FALSE(F.DBListBox->OnClick || F.DBListBox->OnDblClick || F.DBListBox->OnKeyDown);
}

TEST_F(MainFormLayoutTest, ATapInTheOverlapOfTheProfessionPicturesReachesThePrimary) {
  Driver.Show(*MainForm);
  std::vector<std::string> Names;
  for (int c = 1; c <= 8; ++c) {
    Names.push_back("Char" + std::to_string(c) + "Primary");
    Names.push_back("Char" + std::to_string(c) + "Secondary");
  }
  Spy(Names);
  const int PrimaryTops[] = {2, 28, 54, 80, 104, 130, 156, 182};
  for (int c = 1; c <= 8; ++c) {
    SCOPED_TRACE(c);
    const int Top = PrimaryTops[c - 1];
    const std::string Prefix = "Char" + std::to_string(c);
    // At (14, Top+12) the tap lies in both pictures and must reach the primary; at (4, Top+2) only
    // the primary covers it, at (22, Top+20) only the secondary.
    EXPECT_EQ(TapReaches(14, Top + 12), Prefix + "Primary");   // the shared 8 x 8 square
    EXPECT_EQ(TapReaches(4, Top + 2), Prefix + "Primary");     // the primary alone
    EXPECT_EQ(TapReaches(22, Top + 20), Prefix + "Secondary"); // the secondary alone
  }
}

TEST_F(MainFormLayoutTest, TheFrameLiesAboveTheMarkedCell) {
  Driver.Show(*MainForm);
  Spy({"Focus", "SkillView"});
  // Focus covers x 31 to 56 and y 1 to 26. While hidden, a tap there reaches SkillView.
  EXPECT_EQ(TapReaches(44, 14), "SkillView"); // the frame is hidden at start
  MainForm->Focus->Show();
  EXPECT_EQ(TapReaches(44, 14), "Focus");
  // (31, 1) is the frame's top-left pixel; SkillView starts at (32, 2), so this point lies outside
  // the grid.
  EXPECT_EQ(TapReaches(31, 1), "Focus");      // its outline, one pixel outside the cell
  // x 70 is right of the frame's 57 and y 40 below its 27, so both taps reach the grid.
  EXPECT_EQ(TapReaches(70, 14), "SkillView"); // the next cell
  EXPECT_EQ(TapReaches(44, 40), "SkillView"); // the cell below
}

TEST_F(MainFormLayoutTest, TheTitleLiesAboveTheRightTitleLine) {
  Driver.Show(*MainForm);
  Spy({"TitleLabel", "RightTitleLabel"});
  // The title holds three blanks and is under 20 pixels wide. Only its left end lies above the
  // right-aligned line, so x 200 reaches RightTitleLabel.
  EXPECT_EQ(TapReaches(3, 216), "TitleLabel");
  EXPECT_EQ(TapReaches(200, 216), "RightTitleLabel");
}

TEST_F(MainFormLayoutTest, EitherPanelCoversGridAndPicturesButNotTheTitleLine) {
  Driver.Show(*MainForm);
  Spy({"SkillView", "Char1Primary", "Char8Secondary", "RightTitleLabel", "SkillsFor0",
       "SkillsFor10", "DatabaseLabel", "ResHint"});
  for (TPanel* Panel : {MainForm->SkillListBox, MainForm->SettingsPanel}) {
    SCOPED_TRACE(Panel->Name());
    Panel->Show();
    // Both panels cover x 2 to 237 and y 2 to 207, including Char8Secondary at (10, 190). The
    // title line at y 216 stays reachable below them.
    EXPECT_NE(TapReaches(120, 100), "SkillView");
    EXPECT_NE(TapReaches(22, 202), "Char8Secondary"); // character 8's secondary picture
    EXPECT_NE(TapReaches(237, 207), "SkillView");     // the panel's last pixel
    EXPECT_EQ(TapReaches(200, 216), "RightTitleLabel");
    Panel->Hide();
  }
  // What the panels show at the first profession picture's place and on their bottom line.
  MainForm->SkillListBox->Show();
  // Window point (5, 5) is (3, 3) in panel coordinates. With SkillListBox it hits SkillsFor0 at
  // 0..15; (200, 8) becomes (198, 6), inside SkillsFor10 at 190..205.
  EXPECT_EQ(TapReaches(5, 5), "SkillsFor0");
  EXPECT_EQ(TapReaches(200, 8), "SkillsFor10");
  MainForm->SkillListBox->Hide();
  MainForm->SettingsPanel->Show();
  // In the settings panel, (3, 3) hits DatabaseLabel at the panel's origin. (120, 200) becomes
  // (118, 198), inside ResHint's rows 191 to 205.
  EXPECT_EQ(TapReaches(5, 5), "DatabaseLabel");
  EXPECT_EQ(TapReaches(120, 200), "ResHint");
  Driver.Screenshot(*MainForm, "mainform_settings_panel_shown");
  MainForm->SettingsPanel->Hide();
  // With both hidden the grid and the pictures are there again.
  EXPECT_EQ(TapReaches(120, 100), "SkillView");
  // With both panels hidden, (5, 5) falls in Char1Primary, which covers x 2 to 17 and y 2 to 17.
  EXPECT_EQ(TapReaches(5, 5), "Char1Primary");
}

} // namespace
