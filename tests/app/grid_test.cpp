// The team grid and the profession pictures: cells drawn from the icon library by
// difference, the two ways of drawing a primary picture, profession cycling by taps.
#include "staged_load.h"

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/grid.h"

namespace {

constexpr TPoint GridOnWindow{32, 2};
constexpr std::int32_t LackedSkill = 4000; // no entry of the staged database

// Skill number -> icon cell, read from the staged index itself: line i names cell i.
std::map<std::int32_t, int> StagedIconCells() {
  std::map<std::int32_t, int> Cells;
  std::istringstream In(ReadFileBytes(StagedFile("iconcache/iconlib.txt")));
  int Line = 0;
  for (std::string Text; std::getline(In, Text); ++Line) Cells[std::stoi(Text)] = Line;
  return Cells;
}

// The cell a skill must show: its own, or skill 0's for a skill the database lacks.
TPoint ExpectedCell(std::int32_t Id) {
  static const std::map<std::int32_t, int> Cells = StagedIconCells();
  const bool InDatabase = Id > 0 && Cells.count(Id) && SkillData[Id].Id == Id;
  return {24 * Cells.at(InDatabase ? Id : 0), 0};
}

// A build whose 64 cells spread over the whole library, with an empty slot and a lacked skill.
TTeamBuild SpreadBuild() {
  const std::map<std::int32_t, int> Cells = StagedIconCells();
  std::vector<std::int32_t> Skills;
  for (const auto& [Id, Cell] : Cells) Skills.push_back(Id);
  TTeamBuild Build{};
  for (int c = 0; c < 8; ++c) {
    Build[c].Primary = static_cast<std::uint8_t>(1 + (c + 3) % 10);
    Build[c].Secondary = static_cast<std::uint8_t>((c * 3) % 11);
    for (int s = 0; s < 8; ++s)
      Build[c].Skills[s] = Skills[(static_cast<std::size_t>(c * 8 + s) * 21 + 1) % Skills.size()];
  }
  Build[0].Skills[1] = 0;
  Build[2].Skills[5] = LackedSkill;
  Build[7].Skills[7] = Skills.back(); // the library's last cell
  return Build;
}

// Counts the drawing calls into the grid's and the sixteen pictures' bitmaps.
struct TDrawCounter {
  int Grid = 0, Pictures = 0;
  void Watch(TMainForm& F) {
    Hook(F.SkillView->Picture().Bitmap(), Grid);
    for (int c = 0; c < 8; ++c) {
      Hook(F.CharPrimary[c]->Picture().Bitmap(), Pictures);
      Hook(F.CharSecondary[c]->Picture().Bitmap(), Pictures);
    }
  }
  static void Hook(TBitmap& Bitmap, int& Count) {
    Bitmap.OnChange = [&Count, Repaint = Bitmap.OnChange] {
      ++Count;
      if (Repaint) Repaint();
    };
  }
};

std::string PictureDifference(TBitmap& Picture, const TImageList& List, int Index) {
  TBitmap Expected;
  List.GetBitmap(Index, Expected);
  if (Picture.Width() != Expected.Width() || Picture.Height() != Expected.Height())
    return "size " + std::to_string(Picture.Width()) + " x " + std::to_string(Picture.Height());
  return FirstDifference(Picture, {0, 0}, Expected, {0, 0}, Expected.Width());
}

using TeamGridTest = StagedWindowTest;

TEST_F(TeamGridTest, TheFirstDrawingShowsEveryCellAndPictureOfTheBuild) {
  TMainForm& F = *MainForm;
  Screen->SetPixelsPerInch(96);
  const TTeamBuild Build = SpreadBuild();
  OpenBuild(Build);
  EXPECT_EQ(F.ShownTeam, Build);
  Driver.Show(F);
  const TBitmap Painted = PaintedWindow(Driver, F, "grid_full_small");
  for (int c = 0; c < 8; ++c) {
    for (int s = 0; s < 8; ++s) {
      SCOPED_TRACE("character " + std::to_string(c + 1) + " slot " + std::to_string(s + 1));
      const TPoint Cell{GridOnWindow.X + 26 * s, GridOnWindow.Y + 26 * c};
      EXPECT_EQ(FirstDifference(Painted, Cell, *IconLib, ExpectedCell(Build[c].Skills[s])), "");
      // The gaps right of and below each cell keep the button face.
      EXPECT_EQ(PixelOf(Painted, Cell.X + 25, Cell.Y + 5), ColorToRGB(clBtnFace));
      EXPECT_EQ(PixelOf(Painted, Cell.X + 5, Cell.Y + 25), ColorToRGB(clBtnFace));
    }
    EXPECT_EQ(
        PictureDifference(F.CharPrimary[c]->Picture().Bitmap(), *F.ProfsSmall, Build[c].Primary),
        "")
        << c + 1;
    EXPECT_EQ(PictureDifference(F.CharSecondary[c]->Picture().Bitmap(), *F.ProfsSmall,
                                Build[c].Secondary),
              "")
        << c + 1;
  }
  // The empty slot and the lacked skill show skill 0's cell, which is not that of skill 2.
  EXPECT_NE(FirstDifference(*IconLib, ExpectedCell(0), *IconLib, ExpectedCell(2)), "");
}

TEST_F(TeamGridTest, RedrawingDrawsOnlyWhatDiffersFromTheScreen) {
  TMainForm& F = *MainForm;
  OpenBuild(SpreadBuild());
  TDrawCounter Drawn;
  Drawn.Watch(F);
  const TBitmap Before = F.SkillView->Picture().Bitmap();

  F.RedrawTeam();
  EXPECT_EQ(Drawn.Grid + Drawn.Pictures, 0);
  EXPECT_EQ(FirstDifference(F.SkillView->Picture().Bitmap(), {0, 0}, Before, {0, 0}, 206), "");

  // One changed slot costs one cell.
  F.Team[4].Skills[6] = 2;
  F.RedrawTeam();
  EXPECT_EQ(Drawn.Grid, 1);
  EXPECT_EQ(Drawn.Pictures, 0);
  EXPECT_EQ(F.ShownTeam, F.Team);
  EXPECT_EQ(
      FirstDifference(F.SkillView->Picture().Bitmap(), CellOrigin(6, 4), *IconLib, ExpectedCell(2)),
      "");

  // A forced picture (255) is drawn again, and no cell with it.
  Drawn = {};
  Drawn.Watch(F);
  for (TCharacterBuild& Shown : F.ShownTeam) Shown.Primary = Shown.Secondary = 255;
  F.RedrawTeam();
  EXPECT_EQ(Drawn.Grid, 0);
  EXPECT_GE(Drawn.Pictures, 16);
}

TEST_F(TeamGridTest, SkillIconsOutsideTheTableOrTheLibraryReadNothingOutsideThePicture) {
  TMainForm& F = *MainForm;
  TBitmap Target;
  Target.SetSize(24, 24);
  for (std::int32_t Id : {-1, 4096, 70000, LackedSkill, 0}) {
    SCOPED_TRACE(Id);
    Target.Canvas().Brush().Color = clBlack;
    Target.Canvas().FillRect(Rect(0, 0, 24, 24));
    F.DrawSkillIcon(Id, Target.Canvas(), 0, 0);
    EXPECT_EQ(FirstDifference(Target, {0, 0}, *IconLib, ExpectedCell(0)), "");
  }

  // A cell beyond the library's last, or before its first, is drawn in the button face.
  TBitmap Face;
  Face.SetSize(24, 24);
  Face.Canvas().Brush().Color = clBtnFace;
  Face.Canvas().FillRect(Rect(0, 0, 24, 24));
  const std::int32_t Kept = SkillData[5].IconIndex;
  for (std::int32_t Cell : {IconLib->Width() / 24, -1, 1 << 30}) {
    SCOPED_TRACE(Cell);
    SkillData[5].IconIndex = Cell;
    Target.Canvas().Brush().Color = clRed;
    F.DrawSkillIcon(5, Target.Canvas(), 0, 0);
    EXPECT_EQ(FirstDifference(Target, {0, 0}, Face, {0, 0}), "");
    EXPECT_EQ(Target.Canvas().Brush().Color, clRed); // the caller's brush stays
  }
  SkillData[5].IconIndex = Kept;
  F.DrawSkillIcon(5, Target.Canvas(), 0, 0);
  EXPECT_EQ(FirstDifference(Target, {0, 0}, *IconLib, ExpectedCell(5)), "");
}

// --- Both ways of drawing a primary picture.

TBitmap OverButtonFace(const TImageList& List, int Index) {
  TBitmap Expected;
  Expected.SetSize(List.Width(), List.Height());
  Expected.Canvas().Brush().Color = clBtnFace;
  Expected.Canvas().FillRect(Rect(0, 0, List.Width(), List.Height()));
  TBitmap Image;
  List.GetBitmap(Index, Image);
  Expected.Canvas().Draw(0, 0, Image);
  return Expected;
}

class PrimaryPictureTest : public StagedWindowTest, public ::testing::WithParamInterface<bool> {
protected:
  bool LargeProfessions() const override { return GetParam(); }
};

TEST_P(PrimaryPictureTest, At96PixelsPerInchReplacedOtherwisePaintedOverTheButtonFace) {
  TMainForm& F = *MainForm;
  const TImageList& List = *ProfIcons;
  TTeamBuild Build{};
  for (int c = 0; c < 8; ++c) Build[c] = {static_cast<std::uint8_t>(c + 1), 10, {}};
  Build[7].Primary = 0;

  Screen->SetPixelsPerInch(96);
  OpenBuild(Build);
  for (int c = 0; c < 8; ++c) {
    SCOPED_TRACE(c + 1);
    EXPECT_EQ(PictureDifference(F.CharPrimary[c]->Picture().Bitmap(), List, Build[c].Primary), "");
    EXPECT_EQ(PictureDifference(F.CharSecondary[c]->Picture().Bitmap(), List, 10), "");
  }

  Screen->SetPixelsPerInch(120);
  for (int c = 0; c < 8; ++c) Build[c] = {static_cast<std::uint8_t>(10 - c), 0, {}};
  F.Team = Build;
  F.RedrawTeam();
  for (int c = 0; c < 8; ++c) {
    SCOPED_TRACE(c + 1);
    TBitmap& Picture = F.CharPrimary[c]->Picture().Bitmap();
    const TBitmap Expected = OverButtonFace(List, Build[c].Primary);
    ASSERT_EQ(Picture.Width(), List.Width());
    EXPECT_EQ(FirstDifference(Picture, {0, 0}, Expected, {0, 0}, List.Width()), "");
    // The transparent corner shows the button face, not the earlier picture.
    EXPECT_EQ(PixelOf(Picture, 0, 0), ColorToRGB(clBtnFace));
    // The secondary picture is replaced whatever the density.
    EXPECT_EQ(PictureDifference(F.CharSecondary[c]->Picture().Bitmap(), List, 0), "");
  }

  // A picture never drawn before gets a bitmap of the list's size too.
  F.CharPrimary[0]->Picture().Bitmap().SetSize(0, 0);
  F.ShownTeam[0].Primary = 255;
  F.RedrawTeam();
  EXPECT_EQ(F.CharPrimary[0]->Picture().Bitmap().Width(), List.Width());

  Driver.Show(F);
  Driver.Screenshot(F, LargeProfessions() ? "grid_professions_large_120dpi"
                                          : "grid_professions_small_120dpi");
}

INSTANTIATE_TEST_SUITE_P(ImageSizes, PrimaryPictureTest, ::testing::Values(false, true),
                         [](const auto& Info) { return Info.param ? "Large" : "Small"; });

// --- Profession cycling, by taps on the pictures.

// Window places of a character's pictures: the primary alone, the secondary alone.
TPoint PrimaryPlace(int c) {
  return {4, (c <= 4 ? 2 + 26 * (c - 1) : 26 * (c - 1)) + 2};
}
TPoint SecondaryPlace(int c) {
  return {22, PrimaryPlace(c).Y + 18};
}

struct TCycleCase {
  const char* Name;
  std::uint8_t Primary, Secondary;       // before the tap
  std::uint8_t NewPrimary, NewSecondary; // after a tap on each
};

const TCycleCase CycleCases[] = {
    {"primary 10 to 1, secondary 10 to none", 10, 10, 1, 0},
    {"one step each", 3, 5, 4, 6},
    {"no primary stays none", 0, 9, 0, 10},
    {"the secondary may reach the primary's profession", 10, 0, 1, 1},
};

TEST_F(TeamGridTest, TapsCycleThePrimaryFrom10To1AndTheSecondaryFrom10ToNone) {
  TMainForm& F = *MainForm;
  Driver.Show(F);
  for (const TCycleCase& Case : CycleCases) {
    SCOPED_TRACE(Case.Name);
    for (int c = 1; c <= 8; ++c) {
      TTeamBuild Build = SpreadBuild();
      Build[c - 1].Primary = Case.Primary;
      Build[c - 1].Secondary = Case.Secondary;
      OpenBuild(Build);
      Driver.Tap(F, PrimaryPlace(c).X, PrimaryPlace(c).Y);
      Driver.Tap(F, SecondaryPlace(c).X, SecondaryPlace(c).Y);
      TTeamBuild Expected = Build;
      Expected[c - 1].Primary = Case.NewPrimary;
      Expected[c - 1].Secondary = Case.NewSecondary;
      ASSERT_EQ(F.Team, Expected) << "character " << c;
      EXPECT_EQ(F.ShownTeam, F.Team);
      // The picture shows what the tap made of it.
      EXPECT_EQ(PictureDifference(F.CharSecondary[c - 1]->Picture().Bitmap(), *F.ProfsSmall,
                                  Case.NewSecondary),
                "");
    }
  }
}

TEST_F(TeamGridTest, TenTapsOnAPrimaryRunThroughEveryProfessionOnce) {
  TMainForm& F = *MainForm;
  Driver.Show(F);
  TTeamBuild Build = SpreadBuild();
  Build[5].Primary = 7;
  Build[5].Secondary = 0;
  OpenBuild(Build);
  std::vector<int> Primaries, Secondaries;
  for (int i = 0; i < 11; ++i) {
    Driver.Tap(F, PrimaryPlace(6).X, PrimaryPlace(6).Y);
    Driver.Tap(F, SecondaryPlace(6).X, SecondaryPlace(6).Y);
    Primaries.push_back(F.Team[5].Primary);
    Secondaries.push_back(F.Team[5].Secondary);
  }
  EXPECT_EQ(Primaries, (std::vector<int>{8, 9, 10, 1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(Secondaries, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0}));
}

TEST_F(TeamGridTest, TapsBeforeTheFirstDrawingChangeNothing) {
  TMainForm& F = *MainForm;
  F.Team = SpreadBuild();
  Driver.Show(F);
  for (int c = 1; c <= 8; ++c) {
    Driver.Tap(F, PrimaryPlace(c).X, PrimaryPlace(c).Y);
    Driver.Tap(F, SecondaryPlace(c).X, SecondaryPlace(c).Y);
  }
  EXPECT_EQ(F.Team, SpreadBuild());
  for (const TCharacterBuild& Shown : F.ShownTeam) {
    EXPECT_EQ(Shown.Primary, 255);
    EXPECT_EQ(Shown.Secondary, 255);
  }
}

// The 480x640 format's 32 x 32 pictures, drawn at double density into the 16 x 16 controls.
class LargeGridTest : public StagedWindowTest {
protected:
  bool LargeProfessions() const override { return true; }
};

TEST_F(LargeGridTest, TheFullGridWithLargeProfessionPictures) {
  TMainForm& F = *MainForm;
  Screen->SetPixelsPerInch(96);
  OpenBuild(SpreadBuild());
  for (int c = 0; c < 8; ++c)
    EXPECT_EQ(
        PictureDifference(F.CharPrimary[c]->Picture().Bitmap(), *F.ProfsLarge, F.Team[c].Primary),
        "");
  Driver.Show(F);
  const TBitmap Painted = PaintedWindow(Driver, F, "grid_full_large");
  EXPECT_EQ(FirstDifference(Painted, {32 + 26 * 7, 2 + 26 * 7}, *IconLib,
                            ExpectedCell(F.Team[7].Skills[7])),
            "");
}

} // namespace
