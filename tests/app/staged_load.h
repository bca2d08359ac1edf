// What the load leaves behind, made from the staged program folder: the icon library in
// IconLib, its index and the database "deutsch" in SkillData, ProfIcons, and the grid's
// 206 x 206 button-face picture. Main-window tests use it until they run the load itself.
#pragma once

#include <gtest/gtest.h>

#include <QImage>

#include <memory>
#include <string>

#include "app/unit1.h"
#include "mainform_fixture.h"
#include "platform/lcl/testdriver.h"
#include "platform/rtl/sysutils.h"

inline std::string StagedFile(const std::string& Relative) {
  return std::string(TARVIL_STAGE_DIR) + "/" + Relative;
}

// The staged icon library and database "deutsch" laid into the driver's program folder.
inline void WriteStagedFolder(TTestDriver& Driver) {
  for (const char* File :
       {"iconcache/iconlib.dib", "iconcache/iconlib.txt", "skilldata/deutsch.csv"})
    Driver.WriteFile(File, ReadFileBytes(StagedFile(File)));
}

// The load's results, read from the staged files: LargeProfessions picks ProfsLarge, as the
// 480x640 format does.
inline void LoadStagedData(TMainForm& F, bool LargeProfessions = false) {
  IconLib = std::make_unique<TBitmap>();
  IconLib->LoadFromFile(StagedFile("iconcache/iconlib.dib"));
  LoadIconIndex(StagedFile("iconcache/iconlib.txt"));
  LoadSkillData(StagedFile("skilldata/deutsch.csv"));
  ProfIcons = LargeProfessions ? F.ProfsLarge : F.ProfsSmall;
  TCanvas& Grid = F.SkillView->Canvas();
  Grid.Brush().Color = clBtnFace;
  Grid.FillRect(Rect(0, 0, 206, 206));
}

// The unit's globals back at their start values, for the next test of the process.
inline void ForgetStagedData() {
  IconLib.reset();
  ProfIcons = nullptr;
  SlotMode = 0;
  Screen->SetPixelsPerInch(0);
}

// A main window in the editing layout over the staged data, its start timer stopped so that
// no load or settings panel runs: OpenBuild then shows a team build with the frame.
class StagedWindowTest : public MainFormTest {
protected:
  void SetUp() override {
    MainFormTest::SetUp();
    WriteStagedFolder(Driver);
    // No database chosen: the window opens without the splash.
    Driver.WriteFile("trvl-mbl.ini", "[Device]\nHighRes=0\nHigh=0\n");
    TMainForm& F = Create();
    F.Timer1->SetEnabled(false);
    LoadStagedData(F, LargeProfessions());
  }
  void TearDown() override {
    ForgetStagedData();
    MainFormTest::TearDown();
  }
  virtual bool LargeProfessions() const { return false; }

  // As a new or opened team build is shown: drawn, frame visible.
  void OpenBuild(const TTeamBuild& Build) {
    MainForm->Team = Build;
    MainForm->RedrawTeam();
    MainForm->BuildOpen = true;
    MainForm->Focus->Show();
  }
};

// --- Pixels, compared whole.

// A bitmap's pixel as $00BBGGRR, its alpha left out.
inline TColor PixelOf(const TBitmap& Bitmap, int X, int Y) {
  const QRgb P = Bitmap.Image().pixel(X, Y);
  return RGBToColor(qRed(P), qGreen(P), qBlue(P));
}

// The first pixel where the Size x Size squares at A (of Left) and B (of Right) differ, as
// "x, y"; empty when they are equal.
inline std::string FirstDifference(const TBitmap& Left, TPoint A, const TBitmap& Right, TPoint B,
                                   int Size = 24) {
  for (int y = 0; y < Size; ++y)
    for (int x = 0; x < Size; ++x)
      if (PixelOf(Left, A.X + x, A.Y + y) != PixelOf(Right, B.X + x, B.Y + y))
        return std::to_string(x) + ", " + std::to_string(y);
  return {};
}

// The window as it paints now, saved as the screenshot Name and read back.
inline TBitmap PaintedWindow(TTestDriver& Driver, TCustomForm& Form, const std::string& Name) {
  TBitmap Painted;
  Painted.LoadFromBytes(ReadFileBytes(Driver.Screenshot(Form, Name)));
  return Painted;
}
