// A program folder with the staged icon library and the German database, the main window
// started on it through its own start timer, and readers of what a load left behind.
#pragma once

#include <string>
#include <vector>

#include "dialogs/unit2.h"
#include "dialogs/unit3.h"
#include "dialogs/unit4.h"
#include "mainform_fixture.h"
#include "staged_load.h"

// Copies further files of the staged program folder (relative paths) into the test's folder.
inline void CopyStaged(TTestDriver& Driver, const std::vector<std::string>& Files) {
  for (const std::string& File : Files) Driver.WriteFile(File, ReadFileBytes(StagedFile(File)));
}

// The staged data files and a settings file (none when Settings is empty).
inline void WriteStagedProgram(TTestDriver& Driver,
                               const std::string& Settings = "[General]\nSkillDB=deutsch\n") {
  WriteStagedFolder(Driver);
  if (!Settings.empty()) Driver.WriteFile("trvl-mbl.ini", Settings);
}

// A database line of the 16 columns: number, name, description, campaign ... icon columns.
inline std::string SkillLine(int Number, const std::string& Name, int Profession = 1) {
  return std::to_string(Number) + ";" + Name + ";;Beschreibung;0;-1;21;" +
         std::to_string(Profession) + ";0;5;1;10;0;0;0;0\r\n";
}

inline bool SameBitmap(const TBitmap& A, const TBitmap& B) {
  return A.Image().convertToFormat(QImage::Format_ARGB32) ==
         B.Image().convertToFormat(QImage::Format_ARGB32);
}

// Image Index of a profession image list, as a bitmap of its own.
inline TBitmap ListImage(const TImageList& List, int Index) {
  TBitmap Image;
  List.GetBitmap(Index, Image);
  return Image;
}

// Immediate repaints of the labels, the progress line and the whole window, in order, as
// "TitleLabel: text", "LoadingProgress: width" and "MainForm"; the loading notice is named.
inline std::vector<std::string> ProgressSteps(const TTestDriver& Driver) {
  std::vector<std::string> Steps;
  for (const TRepaintSeen& Seen : Driver.RepaintsSeen()) {
    if (Seen.Name == "TitleLabel" || Seen.Name == "DescLabel")
      Steps.push_back(
          Seen.Name + ": " +
          (Seen.Caption == tarvilmobileconstants::loadinginfo ? "loadinginfo" : Seen.Caption));
    else if (Seen.Name == "LoadingProgress")
      Steps.push_back("LoadingProgress: " + std::to_string(Seen.Width));
    else if (Seen.Name == "MainForm")
      Steps.push_back("MainForm");
  }
  return Steps;
}

class LoadedTest : public MainFormTest {
protected:
  // The windows the main window creates are registered first, as at the program's start.
  void SetUp() override {
    InitTeamBuildFile();
    RegisterAboutForm();
    RegisterHelpForm();
    RegisterDirForm();
    MainFormTest::SetUp();
  }
  void TearDown() override {
    MainFormTest::TearDown();
    DirForm = nullptr;
    ForgetStagedData();
  }

  // Creates and shows the window; its start timer then loads or opens the settings panel.
  TMainForm& Start() {
    TMainForm& F = Create();
    Driver.ClearRepaints();
    Driver.Show(F);
    return F;
  }
  // Starts on the staged folder and waits until the first load has ended.
  TMainForm& StartLoaded(const std::string& Settings = "[General]\nSkillDB=deutsch\n") {
    WriteStagedProgram(Driver, Settings);
    TMainForm& F = Start();
    EXPECT_TRUE(Driver.WaitUntil([&] { return F.DataLoaded; })) << "the first load did not end";
    return F;
  }
  // "Einstellungen", then the close request that accepts the selected database.
  void Reload(TMainForm& F, const std::string& Entry = "") {
    ASSERT_TRUE(Driver.ChooseMenuItem(F, "Datei", "Einstellungen"));
    ASSERT_TRUE(F.SettingsPanel->Visible());
    if (!Entry.empty()) {
      const int Index = F.DBListBox->Items().IndexOf(Entry);
      ASSERT_GE(Index, 0) << Entry << " is not listed";
      Driver.TapItem(*F.DBListBox, Index);
      ASSERT_EQ(F.DBListBox->ItemIndex(), Index);
    }
    Driver.ClearRepaints();
    Driver.CloseWindow(F);
  }
  // The pixels at the centre of each grid cell, as the window paints them now.
  std::vector<TColor> GridCentres(TMainForm& F) {
    std::vector<TColor> Pixels;
    for (int Row = 0; Row < 8; ++Row)
      for (int Column = 0; Column < 8; ++Column)
        Pixels.push_back(Driver.PixelAt(F, 32 + 26 * Column + 13, 2 + 26 * Row + 13));
    return Pixels;
  }
};
