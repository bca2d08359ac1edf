// A program folder for the main window and the window built from it, on the offscreen platform.
#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "app/unit1.h"
#include "platform/lcl/testdriver.h"
#include "platform/rtl/sysutils.h"

// The start checks only that these files exist; their bytes are the load's business.
inline void WriteIconLibrary(TTestDriver& Driver) {
  Driver.WriteFile("iconcache/iconlib.dib", "BM");
  Driver.WriteFile("iconcache/iconlib.txt", "0\n");
}

// A program folder where the window starts without a fault: the icon library and the
// database "deutsch", which Settings (when not empty) chooses.
inline void WriteGoodFolder(TTestDriver& Driver,
                            const std::string& Settings = "[General]\nSkillDB=deutsch\n") {
  WriteIconLibrary(Driver);
  Driver.WriteFile("skilldata/deutsch.csv", "0;x\n");
  if (!Settings.empty()) Driver.WriteFile("trvl-mbl.ini", Settings);
}

inline TMainForm& CreateMainForm() {
  RegisterMainForm();
  Application->CreateForm(MainForm);
  return *MainForm;
}

class MainFormTest : public ::testing::Test {
protected:
  void SetUp() override { RegisterMainForm(); }
  // The driver frees the window with the application object.
  void TearDown() override { MainForm = nullptr; }

  void WriteGoodFolder(const std::string& Settings = "[General]\nSkillDB=deutsch\n") {
    ::WriteGoodFolder(Driver, Settings);
  }
  std::string SettingsPath() const { return Driver.ProgramFolder() + "trvl-mbl.ini"; }
  std::string SettingsText() const { return ReadFileBytes(SettingsPath()); }
  TMainForm& Create() { return CreateMainForm(); }
  // The window as its creation leaves it: the start timer's event never comes.
  TMainForm& CreateAtStart() {
    TMainForm& F = Create();
    F.Timer1->SetEnabled(false);
    return F;
  }

  template <class C> C& Control(const std::string& Name) {
    auto* Found = dynamic_cast<C*>(MainForm->FindComponent(Name));
    if (!Found) throw std::runtime_error("no control " + Name);
    return *Found;
  }

  TTestDriver Driver;
};

// For tables of start cases: each case gets a program folder and an application of its own.
struct TStartCase {
  TTestDriver Driver;
  ~TStartCase() { MainForm = nullptr; }
};
