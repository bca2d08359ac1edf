// A long random session over every window: taps, double taps, keys, soft keys, menu entries
// and close requests, every modal window answered by a random script. After each event the
// program's invariants must hold; a failure names the seed and the event for a replay:
//   TARVIL_RANDOM_SEEDS=1234 TARVIL_RANDOM_EVENTS=500 app_random_tests
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/unit1.h"
#include "data/teambuildfile.h"
#include "dialogs/unit2.h"
#include "dialogs/unit3.h"
#include "dialogs/unit4.h"
#include "platform/lcl/testdriver.h"
#include "platform/rtl/sysutils.h"

namespace fs = std::filesystem;

namespace {

// The errors that an event handler may pass to the error box: files that cannot be read,
// written or created, bad data, a viewer that cannot be started.
const std::set<std::string> AllowedErrors = {"EFOpenError",    "EFCreateError", "EXmlError",
                                             "EConvertError",  "EOSError",      "ESkillNumberError",
                                             "EInvalidGraphic"};

std::vector<unsigned> SeedsFromEnvironment() {
  std::vector<unsigned> Seeds;
  if (const char* Text = std::getenv("TARVIL_RANDOM_SEEDS")) {
    std::stringstream In(Text);
    std::string Item;
    while (std::getline(In, Item, ','))
      if (!Item.empty()) Seeds.push_back(static_cast<unsigned>(std::stoul(Item)));
  }
  return Seeds;
}

int EventsFromEnvironment() {
  const char* Text = std::getenv("TARVIL_RANDOM_EVENTS");
  return Text ? std::atoi(Text) : 10000;
}

// A team-build file as another program may write it: LF line ends, other indentation,
// attributes in another order, names in other letter case.
constexpr const char* ForeignBuild =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<gwteambuild version=\"1.1\">\n"
    "\t<gwplayerbuild version=\"1.1\"><classsetup secondary=\"Monk\" primary=\"Warrior\"/>\n"
    "\t<skillbar><skill>Frenzy</skill><skill/><skill>healingbreeze</skill></skillbar>\n"
    "\t</gwplayerbuild>\n"
    "</gwteambuild>\n";

class TSession {
public:
  TSession(TTestDriver& Driver, unsigned Seed, int Events)
      : FDriver(Driver), FSeed(Seed), FEvents(Events), FRandom(Seed) {}

  void Run() {
    PrepareFolder();
    InitTeamBuildFile();
    RegisterAboutForm();
    RegisterHelpForm();
    RegisterDirForm();
    RegisterMainForm();
    Application->CreateForm(MainForm);
    FDriver.WhenUnscripted(
        [this](TModalScript& Script, const TModalSeen& Seen) { AnswerModal(Script, Seen); });
    FDriver.Show(*MainForm);
    ASSERT_TRUE(FDriver.WaitUntil([] { return MainForm->DataLoaded && MainForm->BuildOpen; }))
        << "the first load did not end";
    WriteBuilds();

    auto Start = std::chrono::steady_clock::now();
    for (FEvent = 0; FEvent < FEvents; ++FEvent) {
      OneEvent();
      CheckInvariants();
      if (::testing::Test::HasFatalFailure() || ::testing::Test::HasFailure()) {
        ADD_FAILURE() << "replay: TARVIL_RANDOM_SEEDS=" << FSeed
                      << " TARVIL_RANDOM_EVENTS=" << FEvent + 1 << " (last event: " << FLastEvent
                      << ")";
        return;
      }
    }
    double Seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();

    // The last event: the close question answered "Ja" ends the program.
    FFinal = true;
    CloseUntilEnded();
    EXPECT_TRUE(Application->Terminated())
        << "seed " << FSeed << ": \"Ja\" did not end it; chooser "
        << MainForm->SkillListBox->Visible() << ", settings " << MainForm->SettingsPanel->Visible()
        << ", splash " << MainForm->LoadingBackground->Visible() << ", last modal \""
        << FDriver.ModalsSeen().back().Caption << "\" " << FDriver.ModalsSeen().back().Text;
    const int Builds = CheckBuildFiles();

    std::map<std::string, int> ByKind;
    for (const auto& Error : FDriver.ErrorsSeen()) ++ByKind[Error.Kind];
    std::ostringstream Report;
    Report << "seed " << FSeed << ": " << FEvents << " events in " << Seconds << " s ("
           << FEvents / Seconds << " events/s), " << FDriver.ModalsSeen().size()
           << " modal windows, " << Builds << " team-build files, errors:";
    if (ByKind.empty()) Report << " none";
    for (const auto& [Kind, Count] : ByKind) Report << " " << Kind << " " << Count;
    std::cout << Report.str() << std::endl;
    ::testing::Test::RecordProperty("session", Report.str());
  }

private:
  // --- The program folder: the default data, a few team-build files, a stand-in viewer.
  void PrepareFolder() {
    const fs::path Stage = TARVIL_STAGE_DIR;
    const fs::path Folder = FDriver.ProgramFolder();
    for (const char* Sub : {"skilldata", "iconcache"})
      fs::copy(Stage / Sub, Folder / Sub, fs::copy_options::recursive);
    FDriver.WriteFile("trvl-mbl.ini", "[General]\r\nSkillDB=deutsch\r\n");
    const std::string Viewer = FDriver.WriteFile("pimg", "#!/bin/sh\nexit 0\n");
    fs::permissions(Viewer, fs::perms::owner_all);
    FDriver.MakeFolder("builds/Archiv");
    FDriver.WriteFile("builds/fremd.gtb", ForeignBuild);
    // The picture goes into a folder of the test's own.
    FDriver.MakeFolder("tmp");
    setenv("TMP", (Folder / "tmp").c_str(), 1);
  }

  // After the first load the name tables are there: files as the program itself writes them.
  void WriteBuilds() {
    TTeamBuild Team{};
    NewTeamBuild(Team);
    SaveTeamBuild(FDriver.ProgramFolder() + "builds/kader.gtb", Team);
    NewTeamBuild(Team);
    SaveTeamBuild(FDriver.ProgramFolder() + "builds/Archiv/alt.gtb", Team);
  }

  int Uniform(int Low, int High) { return std::uniform_int_distribution<int>(Low, High)(FRandom); }
  bool Chance(double P) { return std::bernoulli_distribution(P)(FRandom); }

  std::string ShortName() {
    static const std::vector<std::string> Names = {"kader",     "neu",    "A",     "test",
                                                   "kader.gtb", "Archiv", "x.GTB", "b c"};
    return Names[Uniform(0, static_cast<int>(Names.size()) - 1)];
  }

  int ClientHeight() const { return MainForm->ClientHeight(); }

  // --- One event of the main window.
  void OneEvent() {
    TMainForm& Form = *MainForm;
    int Kind = Uniform(0, 99);
    std::ostringstream Event;
    auto TapAt = [&](const char* Where, int X, int Y) {
      Event << "tap " << Where << " " << X << "," << Y;
      FLastEvent = Event.str();
      FDriver.Tap(Form, X, Y);
    };
    if (Kind < 28) {
      TapAt("grid", Uniform(32, 237), Uniform(2, 207));
    } else if (Kind < 36) {
      TapAt("profession", Uniform(2, 25), Uniform(2, 205));
    } else if (Kind < 44) {
      TapAt("frame", Form.Focus->Left() + Uniform(0, 25), Form.Focus->Top() + Uniform(0, 25));
    } else if (Kind < 48) {
      TapAt("right label", Uniform(120, 237), Uniform(211, 222));
    } else if (Kind < 52) {
      TapAt("chooser icons", Uniform(2, 237), Uniform(2, 18));
    } else if (Kind < 56) {
      TapAt("tabs", Uniform(2, 200), Uniform(19, 29));
    } else if (Kind < 60) {
      TapAt("list", Uniform(2, 237), Uniform(30, 207));
    } else if (Kind < 63) {
      TapAt("settings", Uniform(2, 237), Uniform(18, 192));
    } else if (Kind < 66) {
      TapAt("anywhere", Uniform(0, 239), Uniform(0, ClientHeight() - 1));
    } else if (Kind < 70) {
      int X = Uniform(2, 237), Y = Uniform(2, 207);
      Event << "double tap " << X << "," << Y;
      FLastEvent = Event.str();
      FDriver.DoubleTap(Form, X, Y);
    } else if (Kind < 82) {
      static const std::uint16_t Keys[] = {VK_LEFT,   VK_RIGHT, VK_UP, VK_DOWN, VK_RETURN,
                                           VK_ESCAPE, VK_SPACE, 'A',   'K',     VK_TAB};
      std::uint16_t Key = Keys[Uniform(0, 9)];
      Event << "key " << Key;
      FLastEvent = Event.str();
      FDriver.PressKey(Form, Key);
    } else if (Kind < 86) {
      FLastEvent = "soft key Fertigkeiten";
      FDriver.ChooseMenuItem(Form, "Fertigkeiten");
    } else if (Kind < 98) {
      static const std::vector<std::string> Entries = {
          "Neu",   "Öffnen", "Speichern", "Speichern unter", "Einstellungen", "Screenshot machen",
          "Hilfe", "Info",   "Beenden"};
      const std::string& Entry = Entries[Uniform(0, static_cast<int>(Entries.size()) - 1)];
      FLastEvent = "menu " + Entry;
      FCommand = Entry;
      FDriver.ChooseMenuItem(Form, "Datei", Entry); // a disabled entry does nothing
      FCommand.clear();
      CheckBuildFiles();
    } else {
      FLastEvent = "close request";
      FDriver.CloseWindow(Form);
    }
    FDriver.ProcessEvents();
  }

  // --- Answers to modal windows, drawn at random when they appear.
  void AnswerModal(TModalScript& Script, const TModalSeen& Seen) {
    if (!Seen.Form) {
      AnswerMessageBox(Script, Seen);
      return;
    }
    if (Seen.Form->Name().rfind("DirForm", 0) == 0) {
      AnswerFileChooser(Script, Seen);
      return;
    }
    // Help and about: a few taps and keys, then the title bar.
    const int Width = Seen.Bounds.Right - Seen.Bounds.Left;
    const int Height = Seen.Bounds.Bottom - Seen.Bounds.Top;
    for (int Steps = Uniform(0, 3); Steps > 0; --Steps) {
      if (Chance(0.5) && Width > 0 && Height > 0)
        Script.Tap(Uniform(0, Width - 1), Uniform(0, Height - 1));
      else
        Script.PressKey(Chance(0.5) ? VK_DOWN : VK_ESCAPE);
    }
    Script.Close();
  }

  void AnswerMessageBox(TModalScript& Script, const TModalSeen& Seen) {
    if (Seen.Text.rfind("Möchtest du Tarvil mobile wirklich schließen?", 0) == 0) {
      Script.PressButton(FFinal ? "Ja" : "Nein");
      if (!FFinal) FNoAnswers++;
      return;
    }
    if (Seen.Text.rfind("Möchtest du die Datei überschreiben?", 0) == 0) {
      Script.PressButton(Chance(0.5) ? "Ja" : "Nein");
      return;
    }
    if (Chance(0.2))
      Script.Close();
    else
      Script.PressButton("OK");
  }

  // The chooser's own controls: path list (8, 8), "^" (209, 8), listing (8, 29 to 148),
  // name field and "OK" (159, 149), places of its definition. In save mode "OK" is tapped
  // only while the chooser stands inside the test's program folder, checked when the step
  // runs, so that the session writes nowhere else.
  void AnswerFileChooser(TModalScript& Script, const TModalSeen& Seen) {
    const bool Saving = FCommand == "Speichern" || FCommand == "Speichern unter";
    TCustomForm* Chooser = Seen.Form;
    auto TapOk = [this, Saving, Chooser] {
      if (!Saving || BuildsDir.rfind(FDriver.ProgramFolder(), 0) == 0)
        FDriver.Tap(*Chooser, Uniform(160, 229), Uniform(150, 167));
    };
    for (int Steps = Uniform(0, 5); Steps > 0; --Steps) {
      int Kind = Uniform(0, 9);
      if (Kind < 4) {
        Script.Tap(Uniform(8, 229), Uniform(29, 147)); // the listing
      } else if (Kind < 5) {
        Script.Tap(Uniform(8, 229), Uniform(8, 27)); // the path list and "^"
      } else if (Kind < 7) {
        // Into the name field, mostly; else into whatever has the focus.
        if (Chance(0.8)) Script.Tap(Uniform(10, 150), Uniform(151, 165));
        Script.Type(ShortName());
      } else if (Kind < 8) {
        Script.PressKey(Chance(0.5) ? VK_DOWN : VK_UP);
      } else {
        Script.Do(TapOk);
      }
    }
    if (Chance(0.4)) Script.Do(TapOk);
    Script.Close();
  }

  void CloseUntilEnded() {
    // A panel that is open takes the close request as its accept gesture first.
    // A chooser whose list is empty takes no close request: its soft key closes it.
    for (int Tries = 0; Tries < 6 && !Application->Terminated(); ++Tries) {
      const bool ChooserOpen = MainForm->SkillListBox->Visible();
      FDriver.CloseWindow(*MainForm);
      FDriver.ProcessEvents();
      if (ChooserOpen && MainForm->SkillListBox->Visible())
        FDriver.ChooseMenuItem(*MainForm, "Fertigkeiten");
    }
  }

  // --- What must hold after every event.
  void CheckInvariants() {
    TMainForm& Form = *MainForm;
    for (int c = 0; c < 8; ++c) {
      const TCharacterBuild& Character = Form.Team[c];
      ASSERT_LE(Character.Primary, 10) << "character " << c + 1;
      ASSERT_LE(Character.Secondary, 10) << "character " << c + 1;
      for (std::int32_t Skill : Character.Skills) ASSERT_TRUE(Skill >= 0 && Skill <= 4095) << Skill;
    }
    ASSERT_LE(SlotMode, 2);
    ASSERT_TRUE(Form.SelSlot >= 0 && Form.SelSlot <= 7 && Form.SelChar >= 0 && Form.SelChar <= 7);
    if (Form.Focus->Visible()) {
      for (int c = 0; c < 8; ++c) {
        ASSERT_EQ(Form.ShownTeam[c].Primary, Form.Team[c].Primary) << "character " << c + 1;
        ASSERT_EQ(Form.ShownTeam[c].Secondary, Form.Team[c].Secondary) << "character " << c + 1;
        ASSERT_EQ(Form.ShownTeam[c].Skills, Form.Team[c].Skills) << "character " << c + 1;
      }
      ASSERT_EQ(Form.Focus->Left(), 31 + 26 * Form.SelSlot);
      ASSERT_EQ(Form.Focus->Top(), 1 + 26 * Form.SelChar);
    }
    // The settings panel may open over the chooser, which it covers whole: what shows is the
    // settings panel.
    const bool ChooserShows = Form.SkillListBox->Visible() && !Form.SettingsPanel->Visible();
    int Covers = Form.LoadingBackground->Visible() + ChooserShows + Form.SettingsPanel->Visible();
    ASSERT_LE(Covers, 1) << "splash, chooser and settings panel on screen together";
    // As on the handheld, a list's selection can be moved but not taken away by the user: the
    // close request can always accept the settings panel.
    if (Form.SettingsPanel->Visible()) {
      ASSERT_GE(Form.DBListBox->ItemIndex(), 0) << "the settings panel has no entry selected";
    }
    ASSERT_FALSE(Application->Terminated()) << "the program ended without \"Ja\"";
    for (; FErrorsChecked < FDriver.ErrorsSeen().size(); ++FErrorsChecked) {
      const auto& Error = FDriver.ErrorsSeen()[FErrorsChecked];
      ASSERT_TRUE(AllowedErrors.count(Error.Kind))
          << "an error no handler may let pass: " << Error.Kind << ": " << Error.Message;
    }
  }

  // Every team-build file the session's folders hold reads back without an error.
  int CheckBuildFiles() {
    int Count = 0;
    for (const auto& Entry : fs::recursive_directory_iterator(FDriver.ProgramFolder())) {
      if (!Entry.is_regular_file() || Entry.path().extension() != ".gtb") continue;
      TTeamBuild Team{};
      ++Count;
      try {
        LoadTeamBuild(Entry.path().string(), Team);
      } catch (const std::exception& E) {
        ADD_FAILURE() << Entry.path() << " does not read back: " << E.what();
      }
    }
    return Count;
  }

  TTestDriver& FDriver;
  unsigned FSeed;
  int FEvents;
  std::mt19937 FRandom;
  int FEvent = 0;
  std::string FLastEvent;
  std::string FCommand; // the menu command whose modal windows are being answered
  bool FFinal = false;
  int FNoAnswers = 0;
  std::size_t FErrorsChecked = 0;
};

class RandomSession : public ::testing::TestWithParam<unsigned> {
protected:
  void TearDown() override { MainForm = nullptr; }
};

TEST_P(RandomSession, KeepsItsInvariantsAndLosesNoFile) {
  std::vector<unsigned> Seeds = SeedsFromEnvironment();
  if (Seeds.empty())
    Seeds = {GetParam()};
  else if (GetParam() != 20261215u)
    GTEST_SKIP() << "seeds from TARVIL_RANDOM_SEEDS run under the first parameter";
  for (unsigned Seed : Seeds) {
    SCOPED_TRACE("seed " + std::to_string(Seed));
    TTestDriver Driver;
    TSession(Driver, Seed, EventsFromEnvironment()).Run();
    MainForm = nullptr;
    if (HasFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(FixedSeeds, RandomSession, ::testing::Values(20261215u, 7u, 4242u));

} // namespace
