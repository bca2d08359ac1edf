// "Screenshot machen": the picture of the team build, its file and the viewer, with a stand-in
// viewer in the program folder that records what it was given.
#include "staged_load.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/picture.h"
#include "platform/rtl/sysutils.h"
#include "pngchunks.h"
#include "resources/pictures.h"

namespace fs = std::filesystem;

namespace {

// The places of the picture, from its layout table; Character and Slot count from 1.
TRect SkillCell(int Character, int Slot) {
  int X = 32 + 26 * (Slot - 1), Y = 2 + 26 * (Character - 1);
  return Rect(X, Y, X + 24, Y + 24);
}
TRect PrimaryPlace(int Character) {
  return Rect(2, 4 + 26 * (Character - 1), 18, 20 + 26 * (Character - 1));
}
TRect SecondaryPlace(int Character) {
  return Rect(10, 8 + 26 * (Character - 1), 26, 24 + 26 * (Character - 1));
}
bool Inside(const TRect& R, int X, int Y) {
  return X >= R.Left && X < R.Right && Y >= R.Top && Y < R.Bottom;
}
constexpr int CaptionTop = 211;
constexpr int WebAddressLeft = 151;
constexpr TColor Grey = RGBToColor(0xB0, 0xB0, 0xB0);

// Pixel (X, Y) of image Index of an image list as drawn over white, nothing when the pixel is
// clear: a pixel drawn alike over white and over black is opaque.
std::optional<TColor> ImagePixel(const TImageList& List, int Index, int X, int Y) {
  TBitmap OverWhite, OverBlack;
  for (TBitmap* Under : {&OverWhite, &OverBlack}) {
    Under->SetSize(List.Width(), List.Height());
    Under->Canvas().Brush().Color = Under == &OverWhite ? clWhite : clBlack;
    Under->Canvas().FillRect(Rect(0, 0, List.Width(), List.Height()));
    TBitmap Image;
    List.GetBitmap(Index, Image);
    Under->Canvas().Draw(0, 0, Image);
  }
  TColor White = OverWhite.Canvas().Pixels(X, Y);
  if (White != OverBlack.Canvas().Pixels(X, Y)) return std::nullopt;
  return White;
}

// The colour of the icon library's cell for skill Id at (X, Y) of the cell: skills the
// database lacks take the cell of skill 0.
TColor IconPixel(std::int32_t Id, int X, int Y) {
  std::int32_t n = SkillData[static_cast<std::size_t>(Id)].Id == Id ? Id : 0;
  int k = SkillData[static_cast<std::size_t>(n)].IconIndex;
  return IconLib->Canvas().Pixels(24 * k + X, Y);
}

// What the picture of Team shows at (X, Y) above the caption line, from the layout table.
TColor ExpectedPixel(const TTeamBuild& Team, const TImageList& Profs, int X, int Y) {
  for (int c = 1; c <= 8; ++c) {
    const TCharacterBuild& Character = Team[static_cast<std::size_t>(c - 1)];
    for (int s = 1; s <= 8; ++s) {
      TRect Cell = SkillCell(c, s);
      if (Inside(Cell, X, Y))
        return IconPixel(Character.Skills[static_cast<std::size_t>(s - 1)], X - Cell.Left,
                         Y - Cell.Top);
    }
    // The primary lies over the secondary; where both are clear the white shows.
    TRect Primary = PrimaryPlace(c), Secondary = SecondaryPlace(c);
    if (Inside(Primary, X, Y))
      if (auto P = ImagePixel(Profs, Character.Primary, X - Primary.Left, Y - Primary.Top))
        return *P;
    if (Inside(Secondary, X, Y))
      if (auto S = ImagePixel(Profs, Character.Secondary, X - Secondary.Left, Y - Secondary.Top))
        return *S;
  }
  return clWhite;
}

// A team with every profession picture, primaries 0 and 10, secondaries 0 and 10, empty
// slots, skills the database lacks and skills from all over the table.
TTeamBuild SampleTeam() {
  std::vector<std::int32_t> InUse;
  for (std::int32_t Id = 1; Id < SkillTableSize; ++Id)
    if (SkillData[static_cast<std::size_t>(Id)].Id == Id) InUse.push_back(Id);
  EXPECT_GT(InUse.size(), 64u);
  std::int32_t Unused = 0;
  for (std::int32_t Id = SkillTableSize - 1; Id > 0 && !Unused; --Id)
    if (SkillData[static_cast<std::size_t>(Id)].Id != Id) Unused = Id;
  EXPECT_NE(Unused, 0);
  const std::uint8_t Primaries[8] = {0, 1, 2, 3, 4, 5, 9, 10};
  const std::uint8_t Secondaries[8] = {10, 0, 6, 7, 8, 0, 9, 1};
  TTeamBuild Team{};
  for (std::size_t c = 0; c < 8; ++c) {
    Team[c].Primary = Primaries[c];
    Team[c].Secondary = Secondaries[c];
    for (std::size_t s = 0; s < 8; ++s)
      Team[c].Skills[s] = InUse[(c * 8 + s) * (InUse.size() / 64)];
  }
  Team[0].Skills[0] = 0;
  Team[3].Skills[7] = 0;
  Team[7].Skills[7] = Unused;
  Team[5].Skills[2] = Unused;
  return Team;
}

// What the stand-in viewer was given and found.
struct TViewerRun {
  std::string Arguments; // the count, then each argument on a line of its own
  std::string Mode;      // the file's mode in octal
  std::string Picture;   // a copy of the file's bytes
  bool Ran = false;
};

class PictureTest : public StagedWindowTest {
protected:
  void SetUp() override {
    StagedWindowTest::SetUp();
    for (const char* Name : {"TMP", "TMPDIR"}) {
      const char* Value = std::getenv(Name);
      SavedEnvironment.emplace_back(Name, Value ? std::optional<std::string>(Value) : std::nullopt);
    }
    Temp = Driver.MakeFolder("tmp");
    ::setenv("TMP", Temp.c_str(), 1);
  }
  void TearDown() override {
    for (const auto& [Name, Value] : SavedEnvironment) {
      if (Value)
        ::setenv(Name.c_str(), Value->c_str(), 1);
      else
        ::unsetenv(Name.c_str());
    }
    StagedWindowTest::TearDown();
  }

  // The stand-in viewer: records its arguments, the file's mode and bytes, and exits with a
  // code that tells nothing.
  void WriteViewer() {
    std::string Path =
        Driver.WriteFile("pimg", "#!/bin/sh\n"
                                 "{ echo $#; for a; do echo \"$a\"; done; } > \"$0.args\"\n"
                                 "stat -c %a \"$1\" > \"$0.mode\"\n"
                                 "cat \"$1\" > \"$0.copy\"\n"
                                 "exit 3\n");
    fs::permissions(Path, fs::perms::owner_all);
  }
  TViewerRun ViewerRun() const {
    TViewerRun Run;
    std::string Base = Driver.ProgramFolder() + "pimg.";
    Run.Ran = FileExists(Base + "args");
    if (!Run.Ran) return Run;
    Run.Arguments = ReadFileBytes(Base + "args");
    Run.Mode = ReadFileBytes(Base + "mode");
    Run.Picture = ReadFileBytes(Base + "copy");
    for (const char* Name : {"args", "mode", "copy"}) DeleteFile(Base + Name);
    return Run;
  }

  // The window on screen with Team shown and the menu item enabled, as a new or opened team
  // build leaves it.
  TMainForm& Ready(const TTeamBuild& Team) {
    WriteViewer();
    OpenBuild(Team);
    MainForm->FileCreateScreenshot->SetEnabled(true);
    Driver.Show(*MainForm);
    return *MainForm;
  }
  bool TakePicture() { return Driver.ChooseMenuItem(*MainForm, "Datei", "Screenshot machen"); }

  std::vector<std::pair<std::string, std::optional<std::string>>> SavedEnvironment;
  std::string Temp; // the test's "TMP"
};

std::size_t Entries(const std::string& Folder) {
  return static_cast<std::size_t>(
      std::distance(fs::directory_iterator(Folder), fs::directory_iterator()));
}

// --- The picture

TEST_F(PictureTest, EveryPlaceOfTheLayoutShowsItsIconOrProfessionInEveryScreenFormat) {
  TMainForm& F = Ready(SampleTeam());
  std::optional<std::string> First;
  for (const char* Format : {"LowResQVGA", "HighResVGA", "LowRes400"}) {
    SCOPED_TRACE(Format);
    Control<TRadioButton>(Format).SetChecked(true);
    // The list that the next load picks for the screen.
    ProfIcons = F.HighResMode ? F.ProfsLarge : F.ProfsSmall;
    ASSERT_TRUE(TakePicture());
    TViewerRun Run = ViewerRun();
    ASSERT_TRUE(Run.Ran);
    if (First) {
      EXPECT_EQ(Run.Picture, *First) << "the same picture in every format";
      continue;
    }
    First = Run.Picture;
    WriteFileAtomically(TTestDriver::OutputFolder() + "/team_picture.png", Run.Picture);
    TBitmap Picture;
    Picture.LoadFromBytes(Run.Picture);
    ASSERT_EQ(Picture.Width(), 240);
    ASSERT_EQ(Picture.Height(), 223);
    int Wrong = 0;
    for (int Y = 0; Y < CaptionTop; ++Y)
      for (int X = 0; X < 240; ++X)
        if (Picture.Canvas().Pixels(X, Y) != ExpectedPixel(F.Team, *F.ProfsSmall, X, Y) &&
            ++Wrong <= 5)
          ADD_FAILURE() << "pixel (" << X << ", " << Y << ")";
    EXPECT_EQ(Wrong, 0);
  }
  EXPECT_TRUE(F.HighResMode || F.TallScreen) << "the formats were switched";
}

TEST_F(PictureTest, ANewTeamBuildGivesEightRowsOfEmptySlotsAndTheLastSkill) {
  TTeamBuild Team;
  NewTeamBuild(Team);
  TMainForm& F = Ready(Team);
  ASSERT_TRUE(TakePicture());
  TBitmap Picture;
  Picture.LoadFromBytes(ViewerRun().Picture);
  for (int c = 1; c <= 8; ++c) {
    for (int s = 1; s <= 8; ++s) {
      TRect Cell = SkillCell(c, s);
      for (int Y = 0; Y < 24; ++Y)
        for (int X = 0; X < 24; ++X)
          ASSERT_EQ(Picture.Canvas().Pixels(Cell.Left + X, Cell.Top + Y),
                    IconPixel(s == 8 ? ResurrectionSignet : 0, X, Y))
              << c << "," << s << " at " << X << "," << Y;
    }
    // Where the primary picture is clear, the no-profession image shows beneath it.
    TRect Primary = PrimaryPlace(c), Secondary = SecondaryPlace(c);
    for (int Y = Secondary.Top; Y < Secondary.Bottom; ++Y)
      for (int X = Secondary.Left; X < Secondary.Right; ++X) {
        std::optional<TColor> Shown;
        if (Inside(Primary, X, Y))
          Shown =
              ImagePixel(*F.ProfsSmall, F.Team[c - 1].Primary, X - Primary.Left, Y - Primary.Top);
        if (!Shown) Shown = ImagePixel(*F.ProfsSmall, 0, X - Secondary.Left, Y - Secondary.Top);
        ASSERT_EQ(Picture.Canvas().Pixels(X, Y), Shown.value_or(clWhite))
            << c << ": " << X << "," << Y;
      }
  }
}

TEST_F(PictureTest, TheCaptionsAreGreyAndStandAtTheirPlaces) {
  Ready(SampleTeam());
  ASSERT_TRUE(TakePicture());
  TBitmap Picture;
  Picture.LoadFromBytes(ViewerRun().Picture);
  int FirstColumn[2] = {240, 240}, LastColumn[2] = {-1, -1}, Full[2] = {0, 0};
  int Top = 223;
  for (int Y = 208; Y < 223; ++Y)
    for (int X = 0; X < 240; ++X) {
      TColor P = Picture.Canvas().Pixels(X, Y);
      if (P == clWhite) continue;
      int Red = P & 0xFF, Green = (P >> 8) & 0xFF, Blue = (P >> 16) & 0xFF;
      ASSERT_TRUE(Red == Green && Green == Blue && Red >= 0xB0) << X << "," << Y << ": " << P;
      int Which = X < WebAddressLeft ? 0 : 1;
      FirstColumn[Which] = std::min(FirstColumn[Which], X);
      LastColumn[Which] = std::max(LastColumn[Which], X);
      Full[Which] += P == Grey;
      Top = std::min(Top, Y);
    }
  EXPECT_GE(Top, CaptionTop);
  EXPECT_LE(Top, CaptionTop + 3);
  EXPECT_GE(FirstColumn[0], 2);
  EXPECT_LE(FirstColumn[0], 4);
  EXPECT_GE(FirstColumn[1], WebAddressLeft);
  EXPECT_LE(FirstColumn[1], WebAddressLeft + 2);
  // Clipped text would reach the last column; the web address ends before it.
  EXPECT_LT(LastColumn[0], WebAddressLeft - 1);
  EXPECT_LT(LastColumn[1], TeamPictureWidth - 1);
  // Bold strokes are full-grey pixels wide.
  EXPECT_GT(Full[0], 40);
  EXPECT_GT(Full[1], 20);
}

// Each caption, drawn where the picture draws it but on a wider picture that clips nothing,
// ends before the next caption or the picture's right edge: at x 151 or 239 at the latest.
TEST(PictureCaptions, EachFitsBeforeWhatFollowsIt) {
  TTestDriver Driver; // the application, whose fonts the canvas measures with
  struct TCase {
    const char* Name;
    std::string Text;
    TPoint At;
    int End; // the column the text may reach with its advance, but not ink
  };
  const std::vector<TCase> Cases = {
      {"caption", PictureCaption, PictureCaptionCorner, PictureWebAddressCorner.X},
      {"web address", std::string(WebAddress()), PictureWebAddressCorner, TeamPictureWidth - 1},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name + std::string(": ") + Case.Text);
    TBitmap Wide;
    Wide.SetSize(2 * TeamPictureWidth, 16);
    TCanvas& Canvas = Wide.Canvas();
    Canvas.Brush().Color = clWhite;
    Canvas.FillRect(Rect(0, 0, 2 * TeamPictureWidth, 16));
    Canvas.Font() = PictureCaptionFont;
    EXPECT_LE(Case.At.X + Canvas.TextWidth(Case.Text), Case.End);
    Canvas.TextOut(Case.At.X, 0, Case.Text);
    int Last = -1;
    for (int Y = 0; Y < 16; ++Y)
      for (int X = 0; X < 2 * TeamPictureWidth; ++X)
        if (Canvas.Pixels(X, Y) != clWhite) Last = std::max(Last, X);
    EXPECT_GT(Last, Case.At.X + 20) << "drawn";
    EXPECT_LT(Last, Case.End);
  }
}

// --- The file and the viewer

TEST_F(PictureTest, TheViewerGetsANewOwnerOnlyPngOfTheTeamAndTheFileGoesAfterwards) {
  TMainForm& F = Ready(SampleTeam());
  const TTeamBuild Before = F.Team;
  std::string WindowBefore = ReadFileBytes(Driver.Screenshot(F, "picture_window_before"));
  ASSERT_TRUE(TakePicture());
  TViewerRun Run = ViewerRun();
  ASSERT_TRUE(Run.Ran);
  // One argument, the picture's full path in TMP.
  std::string Count = Run.Arguments.substr(0, Run.Arguments.find('\n'));
  std::string Path = Run.Arguments.substr(Count.size() + 1);
  ASSERT_FALSE(Path.empty());
  Path.pop_back();
  EXPECT_EQ(Count, "1");
  EXPECT_EQ(ExtractFilePath(Path), Temp + "/");
  std::string Name = ExtractFileName(Path);
  EXPECT_TRUE(Name.starts_with("trvlscrn") && Name.ends_with(".png") && Name != "trvlscrn.png")
      << Name;
  EXPECT_EQ(Run.Mode, "600\n");
  ASSERT_EQ(Run.Picture.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  EXPECT_EQ(IdatStart(Run.Picture), "\x78\xDA") << "deflate level 9";
  TBitmap Picture;
  Picture.LoadFromBytes(Run.Picture);
  EXPECT_EQ(Picture.Width(), 240);
  EXPECT_EQ(Picture.Height(), 223);
  EXPECT_FALSE(fs::exists(fs::symlink_status(Path)));
  EXPECT_EQ(Entries(Temp), 0u);
  EXPECT_TRUE(F.Team == Before);
  EXPECT_EQ(ReadFileBytes(Driver.Screenshot(F, "picture_window_after")), WindowBefore);
  EXPECT_TRUE(Driver.ModalsSeen().empty());
  // A second picture gets a name of its own.
  ASSERT_TRUE(TakePicture());
  EXPECT_NE(ViewerRun().Arguments, Run.Arguments);
  EXPECT_EQ(Entries(Temp), 0u);
}

struct TFolderCase {
  const char* Name;
  std::optional<std::string> Tmp, TmpDir; // none: unset; "@" stands for the test's folder
  std::string Folder;                     // where the picture goes; "@" as above
};

TEST_F(PictureTest, TheFileGoesIntoTmpThenTmpdirThenSlashTmp) {
  const std::vector<TFolderCase> Cases = {
      {"TMP set", "@", "/nonexistent", "@"},    {"TMP empty", "", "@", "@"},
      {"TMP unset", std::nullopt, "@", "@"},    {"TMP set with its slash", "@/", std::nullopt, "@"},
      {"TMP and TMPDIR empty", "", "", "/tmp"}, {"neither set", std::nullopt, std::nullopt, "/tmp"},
  };
  TMainForm& F = Ready(SampleTeam());
  auto Resolve = [&](const std::string& Value) {
    return Value.starts_with("@") ? Temp + Value.substr(1) : Value;
  };
  for (const TFolderCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    for (auto [Name, Value] : {std::pair{"TMP", Case.Tmp}, {"TMPDIR", Case.TmpDir}}) {
      if (Value)
        ::setenv(Name, Resolve(*Value).c_str(), 1);
      else
        ::unsetenv(Name);
    }
    ASSERT_TRUE(TakePicture());
    TViewerRun Run = ViewerRun();
    ASSERT_TRUE(Run.Ran);
    std::string Path = Run.Arguments.substr(2, Run.Arguments.size() - 3);
    EXPECT_EQ(ExtractFilePath(Path), Resolve(Case.Folder) + "/");
    EXPECT_TRUE(ExtractFileName(Path).starts_with("trvlscrn"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(Path)));
  }
  EXPECT_EQ(Entries(Temp), 0u);
  EXPECT_TRUE(Driver.ModalsSeen().empty());
  (void)F;
}

TEST_F(PictureTest, AFileOrLinkNamedTrvlscrnPngStaysUntouched) {
  std::string Target = Driver.WriteFile("target.png", "the link's target");
  std::string WithFile = Driver.MakeFolder("tmp/file"), WithLink = Driver.MakeFolder("tmp/link");
  Driver.WriteFile("tmp/file/trvlscrn.png", "someone else's picture");
  fs::create_symlink(Target, WithLink + "/trvlscrn.png");
  TMainForm& F = Ready(SampleTeam());
  for (const std::string& Folder : {WithFile, WithLink}) {
    ::setenv("TMP", Folder.c_str(), 1);
    ASSERT_TRUE(TakePicture());
    EXPECT_TRUE(ViewerRun().Ran);
    EXPECT_EQ(Entries(Folder), 1u) << Folder;
  }
  EXPECT_EQ(ReadFileBytes(WithFile + "/trvlscrn.png"), "someone else's picture");
  EXPECT_TRUE(fs::is_symlink(WithLink + "/trvlscrn.png"));
  EXPECT_EQ(ReadFileBytes(Target), "the link's target");
  (void)F;
}

// --- Failures

TEST_F(PictureTest, AMissingViewerNamesItselfAndItsErrorAndLeavesNothing) {
  TMainForm& F = Ready(SampleTeam());
  DeleteFile(Driver.ProgramFolder() + "pimg");
  const TTeamBuild Before = F.Team;
  std::string WindowBefore = ReadFileBytes(Driver.Screenshot(F, "picture_window_before_error"));
  Driver.WhenModal().PressButton("OK");
  ASSERT_TRUE(TakePicture());
  ASSERT_EQ(Driver.ModalsSeen().size(), 1u);
  EXPECT_EQ(Driver.ModalsSeen()[0].Text, "Unable to start \"" + Driver.ProgramFolder() +
                                             "pimg\": system error 2 (No such file or directory)");
  EXPECT_EQ(Entries(Temp), 0u) << "the picture is deleted also when the viewer fails";
  EXPECT_TRUE(F.Team == Before);
  EXPECT_EQ(ReadFileBytes(Driver.Screenshot(F, "picture_window_after_error")), WindowBefore);
}

TEST_F(PictureTest, AFolderThatTakesNoFileRaisesTheCreateErrorAndStartsNoViewer) {
  TMainForm& F = Ready(SampleTeam());
  const TTeamBuild Before = F.Team;
  std::string Plain = Driver.WriteFile("tmp/plain", "x");
  for (const std::string& Folder : {Temp + "/missing", Plain}) {
    SCOPED_TRACE(Folder);
    ::setenv("TMP", Folder.c_str(), 1);
    Driver.WhenModal().PressButton("OK");
    ASSERT_TRUE(TakePicture());
    EXPECT_EQ(Driver.ModalsSeen().back().Text,
              "Unable to create file \"" + Folder + "/trvlscrnXXXXXX.png\"");
    EXPECT_FALSE(ViewerRun().Ran);
  }
  EXPECT_EQ(Driver.ModalsSeen().size(), 2u);
  EXPECT_EQ(Entries(Temp), 1u);
  EXPECT_TRUE(F.Team == Before);
}

} // namespace
