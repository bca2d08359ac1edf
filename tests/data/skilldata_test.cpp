/*
 * Tests how the semicolon-separated skill database is read into the global SkillData table, and
 * how the icon index list is read into each entry's IconIndex. TLine builds a 16-column line whose
 * default values fill entry 12. Load writes the given bytes to db.csv in the temporary folder and
 * calls LoadSkillData. InUse counts the entries whose Id equals their position. The fixture sets
 * up the team-build file state after the temporary folder is ready and finalises it before the
 * folder goes; failure tests catch the raised exception, compare its message, then check which
 * entries were filled before the failing line or column.
 */
#include "data/teambuildfile.h"

#include "tempfolder.h"

#include <filesystem>

namespace {

// A database line of 16 columns; Replace changes one column.
struct TLine {
  // Column meaning, as ReadsEveryColumnOfALine checks it: 0 number, 1 name, 2 unread, 3
  // description, 4 campaign, 5 attribute, 6 skill type, 7 profession, 8 regeneration, 9 energy, 10
  // activation, 11 recharge, 12 adrenaline, 13 sacrifice, 14 elite, 15 PvE only.
  std::array<std::string, 16> Columns = {"12", "Heilung", "ignored", "Heilt.", "1", "13",
                                         "21", "3",       "0",       "10",     "2", "8",
                                         "0",  "0",       "0",       "0"};
  TLine& Set(std::size_t Column, std::string Text) {
    Columns[Column] = std::move(Text);
    return *this;
  }
  std::string Text() const {
    std::string s;
    // Puts ";" only between columns, so a default line has 15 separators and no line end; tests
    // add their own line ends.
    for (std::size_t i = 0; i < Columns.size(); ++i) s += (i ? ";" : "") + Columns[i];
    return s;
  }
};

class SkillDataTest : public TempFolderTest {
protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    InitTeamBuildFile();
  }
  void TearDown() override {
    FinalizeTeamBuildFile();
    TempFolderTest::TearDown();
  }
  bool Load(const std::string& Bytes) { return LoadSkillData(Write("db.csv", Bytes)); }
  static int InUse() {
    int n = 0;
    // After a read, the entries it did not fill no longer count, as the empty-file case shows.
    for (std::size_t i = 0; i < SkillData.size(); ++i) n += SkillData[i].Id == int(i);
    return n;
  }
};

TEST_F(SkillDataTest, ReadsEveryColumnOfALine) {
  TLine line;
  // Worked values: campaign -1 is stored as 255 and skill type 260 as 4, attribute -9 keeps its
  // sign, and activation ".5" is replaced by the fraction-sign bytes.
  line.Set(1, "St\xE4rke").Set(4, "-1").Set(5, "-9").Set(6, "260").Set(7, "10").Set(8, "-1");
  line.Set(9, "15").Set(10, ".5").Set(11, "-20").Set(12, "7").Set(13, "17").Set(14, "1");
  line.Set(15, "1");
  EXPECT_TRUE(Load(line.Text() + "\r\n"));
  const TSkillDataLite& e = SkillData[12];
  EXPECT_EQ(e.Id, 12);
  EXPECT_EQ(e.Name, "St\xE4rke"); // the file's bytes, unconverted
  EXPECT_EQ(e.Description, "Heilt.");
  EXPECT_EQ(e.Campaign, 255); // low 8 bits of -1
  EXPECT_EQ(e.Attribute, -9);
  EXPECT_EQ(e.SkillType, 4); // low 8 bits of 260
  EXPECT_EQ(e.Profession, 10);
  EXPECT_TRUE(e.Regeneration);
  EXPECT_EQ(e.Energy, 15);
  EXPECT_EQ(e.Activation, "\xC2\xBD");
  EXPECT_EQ(e.Recharge, -20);
  EXPECT_EQ(e.Adrenaline, 7);
  EXPECT_EQ(e.Sacrifice, 17);
  EXPECT_TRUE(e.Elite);
  EXPECT_TRUE(e.PvEOnly);
  // IconIndex stays 0, since only LoadIconIndex sets it.
  EXPECT_EQ(e.IconIndex, 0);
  EXPECT_EQ(InUse(), 1);
}

// Regeneration is true only for the exact text -1, and Elite and PvE only for the exact text 1;
// spaces, a leading zero or a word give false.
TEST_F(SkillDataTest, FlagColumnsAcceptOnlyTheirExactText) {
  struct Case {
    std::string text;
    bool regeneration, elite;
  } cases[] = {
      {"-1", true, false},  {"1", false, true},    {"", false, false},   {" 1", false, false},
      {"1 ", false, false}, {"-1 ", false, false}, {"01", false, false}, {"true", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("\"" + c.text + "\"");
    Load(TLine().Set(8, c.text).Set(14, c.text).Set(15, c.text).Text());
    EXPECT_EQ(SkillData[12].Regeneration, c.regeneration);
    EXPECT_EQ(SkillData[12].Elite, c.elite);
    EXPECT_EQ(SkillData[12].PvEOnly, c.elite);
  }
}

TEST_F(SkillDataTest, ActivationIsCutThenGivenItsFractionSign) {
  struct Case {
    std::string column, stored;
  } cases[] = {
      {".25", "\xC2\xBC"},
      {".75", "\xC2\xBE"},
      {"0.5", "0.5"},
      {"1", "1"},
      {"", ""},
      {std::string(300, 'x'), std::string(255, 'x')},
      {std::string(252, ' ') + ".5", std::string(252, ' ') + ".5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.column.substr(0, 10));
    Load(TLine().Set(10, c.column).Text());
    EXPECT_EQ(SkillData[12].Activation, c.stored);
  }
  // Applying FractionText twice gives the same text as applying it once; other texts, such as .250
  // and 1.5, pass through unchanged.
  for (std::string s : {".25", ".5", ".75", "0.25", ".250", "1.5", " .5", ".5 ", ""})
    EXPECT_EQ(FractionText(FractionText(s)), FractionText(s)) << s;
  EXPECT_EQ(FractionText(".250"), ".250");
  EXPECT_EQ(FractionText("1.5"), "1.5");
}

TEST_F(SkillDataTest, LinesEndAtCrLfCrOrLfAndColumnsBeyondSixteenAreIgnored) {
  const std::string a = TLine().Set(0, "1").Text();
  // Column 0 with a leading space still reads as 2, unlike a trailing space, which fails in a
  // later test.
  const std::string b = TLine().Set(0, " 2").Text() + ";extra;columns"; // 18 columns
  const std::string c = TLine().Set(0, "3").Text() + ";";               // 16 and a ";"
  const std::string d = TLine().Set(0, "4").Set(2, "any text, even \"quotes\"").Text();
  // The four lines end in CR, LF, CR LF and nothing. PvEOnly being false for entries 2 and 3 shows
  // that their extra columns did not shift column 15.
  EXPECT_TRUE(Load(a + "\r" + b + "\n" + c + "\r\n" + d));
  EXPECT_EQ(InUse(), 4);
  EXPECT_EQ(SkillData[2].PvEOnly, false);
  EXPECT_EQ(SkillData[3].PvEOnly, false);
  EXPECT_EQ(SkillData[4].Name, "Heilung");
  // An empty file leaves no skill in use.
  EXPECT_TRUE(Load(""));
  EXPECT_EQ(InUse(), 0);
}

TEST_F(SkillDataTest, LaterLineAndLaterDatabaseWinButUnlistedEntriesKeepTheirFields) {
  // Skill 12 appears twice, so Zweite and energy 5 from the second line stand; the next database
  // lists only 13, leaving entry 12 out of use but with its old fields.
  Load(TLine().Set(1, "Erste").Text() + "\n" + TLine().Set(1, "Zweite").Set(9, "5").Text() + "\n" +
       TLine().Set(0, "13").Text());
  EXPECT_EQ(SkillData[12].Name, "Zweite");
  EXPECT_EQ(SkillData[12].Energy, 5);
  SkillData[12].IconIndex = 77;
  Load(TLine().Set(0, "13").Set(1, "Andere").Text());
  EXPECT_EQ(SkillData[12].Id, UnusedSkillId);
  EXPECT_EQ(SkillData[12].Name, "Zweite"); // kept from the database before
  EXPECT_EQ(SkillData[12].Energy, 5);
  EXPECT_EQ(SkillData[12].IconIndex, 77); // a database read never touches it
  EXPECT_EQ(SkillData[13].Name, "Andere");
}

// A failing read raises the run-time library's error; the lines before the failing one and
// the fields of the failing line before the failing column are in the table.
TEST_F(SkillDataTest, FailuresNameTheirCauseAndKeepWhatWasReadBefore) {
  // Worked cases: the number is stored before the next column is read, so "12" alone puts entry 12
  // in use and fails at index 1. Column 2 is skipped, so "12;Neu" fails at index 3 with the name
  // already written. Energy 10 is written before column 12's "1x" fails.
  const std::string first = TLine().Set(0, "1").Text() + "\r\n";
  const std::string sixteen = TLine().Set(1, "Neu").Text();
  const std::string FifteenColumns = sixteen.substr(0, sixteen.rfind(';'));
  struct Case {
    std::string bad;
    std::string message;
    bool inUse;          // entry 12 in use after the failure
    std::string name;    // its Name after the failure
    std::int32_t energy; // its Energy after the failure
  } cases[] = {
      {"", "\"\" is an invalid integer", false, "alt", 99},
      {"12 ;x", "\"12 \" is an invalid integer", false, "alt", 99},
      {"12", "List index (1) out of bounds", true, "alt", 99},
      {"12;Neu", "List index (3) out of bounds", true, "Neu", 99},
      {"12;Neu;x", "List index (3) out of bounds", true, "Neu", 99},
      {TLine().Set(1, "Neu").Set(9, "").Text(), "\"\" is an invalid integer", true, "Neu", 99},
      {TLine().Set(1, "Neu").Set(12, "1x").Text(), "\"1x\" is an invalid integer", true, "Neu", 10},
      {FifteenColumns, "List index (15) out of bounds", true, "Neu", 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bad);
    SkillData[12].Name = "alt";
    SkillData[12].Energy = 99;
    try {
      Load(first + c.bad + "\r\n" + TLine().Set(0, "3").Text());
      ADD_FAILURE() << "no error raised";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
    EXPECT_EQ(SkillData[1].Id, 1);
    EXPECT_EQ(SkillData[3].Id, UnusedSkillId); // later lines are not read
    EXPECT_EQ(SkillData[12].Id == 12, c.inUse);
    EXPECT_EQ(SkillData[12].Name, c.name);
    EXPECT_EQ(SkillData[12].Energy, c.energy);
  }
  // A bad integer raises EConvertError, and a line that is too short raises EStringListError.
  EXPECT_THROW(Load("x"), EConvertError);
  EXPECT_THROW(Load("12"), EStringListError);
}

// A megabyte of digits in a number column stops the read at once, and the message quotes only
// the start of the value.
TEST_F(SkillDataTest, AHugeNumberColumnGivesAShortMessageNamingItsStart) {
  const std::string Digits = "4" + std::string(1 << 20, '2');
  // The quoted start is 60 characters, a 4 and 59 twos, followed by the three bytes before the
  // closing quote, however long the value is.
  const std::string Quoted = "\"4" + std::string(59, '2') + "\xE2\x80\xA6\"";
  struct Case {
    const char* what;
    std::string line;
    bool inUse; // entry 12 in use after the failure
  } cases[] = {
      {"skill number", TLine().Set(0, Digits).Text(), false},
      {"energy", TLine().Set(9, Digits).Text(), true},
      {"sacrifice, after a long description",
       TLine().Set(3, std::string(1 << 20, 'x')).Set(13, Digits).Text(), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      Load(TLine().Set(0, "1").Text() + "\r\n" + c.line + "\r\n");
      ADD_FAILURE() << "no error raised";
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), Quoted + " is an invalid integer");
    }
    EXPECT_EQ(SkillData[1].Id, 1);
    EXPECT_EQ(SkillData[12].Id == 12, c.inUse);
  }
  try {
    // The icon index list shortens its message in the same way.
    LoadIconIndex(Write("icons.txt", "7\r\n" + Digits + "\r\n"));
    ADD_FAILURE() << "no error raised";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), Quoted + " is an invalid integer");
  }
}

TEST_F(SkillDataTest, SkillNumbersOutsideTheTableEndTheReadWithNumberAndLine) {
  for (std::string number : {"4096", "-1", "31337", "2147483647"}) {
    SCOPED_TRACE(number);
    try {
      Load(TLine().Set(0, "4095").Text() + "\r\n" + TLine().Set(0, number).Text() + "\r\n");
      ADD_FAILURE() << "no error raised";
    } catch (const ESkillNumberError& e) {
      EXPECT_EQ(e.Message(), "Skill number " + number + " in line 2 is outside 0 to 4095");
    }
    EXPECT_EQ(SkillData[4095].Id, 4095);
    EXPECT_EQ(InUse(), 1);
  }
  // 0 is accepted as the lowest number.
  EXPECT_TRUE(Load(TLine().Set(0, "0").Text()));
  EXPECT_EQ(SkillData[0].Id, 0);
}

TEST_F(SkillDataTest, MissingFileRaisesAfterTheResetLeavingNoSkillInUse) {
  // The table is reset before the file is opened: a missing file ends the earlier entry's use but
  // leaves its name as it was.
  Load(TLine().Text());
  ASSERT_EQ(InUse(), 1);
  try {
    LoadSkillData(Path("none.csv"));
    FAIL() << "no error raised";
  } catch (const EFOpenError& e) {
    EXPECT_EQ(e.Message(), "Unable to open file \"" + Path("none.csv") + "\"");
  }
  EXPECT_EQ(InUse(), 0);
  EXPECT_EQ(SkillData[12].Name, "Heilung");
}

TEST_F(SkillDataTest, PathsLongerThan255BytesAreUsedWhole) {
  // A cut path would name another file (here: a folder that holds no database).
  std::filesystem::path deep = Dir;
  while (deep.string().size() <= 300) deep /= std::string(40, 'd');
  std::filesystem::create_directories(deep);
  std::string db = (deep / "database.csv").string();
  std::string icons = (deep / "iconlib.txt").string();
  std::ofstream(db, std::ios::binary) << TLine().Text();
  std::ofstream(icons, std::ios::binary) << "0\r\n12\r\n";
  EXPECT_TRUE(LoadSkillData(db));
  LoadIconIndex(icons);
  EXPECT_EQ(SkillData[12].Id, 12);
  // Line positions count from 0, so skill 12 on the second line gets IconIndex 1.
  EXPECT_EQ(SkillData[12].IconIndex, 1);
}

TEST_F(SkillDataTest, IconIndexGivesEachListedSkillItsLastLine) {
  SkillData[5].IconIndex = 42;
  // Worked lines: 1 at 0, 2 at 1, " 3" at 2, 9 at 3 and 6, 4 at 4, 0 at 5, and 4095 at 7. The line
  // endings mix CR LF, LF and CR, and an empty file changes nothing.
  LoadIconIndex(Write("icons.txt", "1\r\n2\n 3\r9\r\n4\r\n0\r\n9\r\n4095\r\n"));
  EXPECT_EQ(SkillData[1].IconIndex, 0);
  EXPECT_EQ(SkillData[3].IconIndex, 2);
  EXPECT_EQ(SkillData[9].IconIndex, 6); // lines 3 and 6: the last one stands
  EXPECT_EQ(SkillData[0].IconIndex, 5);
  EXPECT_EQ(SkillData[4095].IconIndex, 7);
  EXPECT_EQ(SkillData[5].IconIndex, 42); // not listed: kept
  LoadIconIndex(Write("empty.txt", ""));
  EXPECT_EQ(SkillData[9].IconIndex, 6);
}

TEST_F(SkillDataTest, IconIndexFailuresKeepTheLinesBefore) {
  struct Case {
    std::string text, message;
  } cases[] = {
      {"7\r\n\r\n8\r\n", "\"\" is an invalid integer"},
      {"7\r\n8 \r\n", "\"8 \" is an invalid integer"},
      {"7\r\n4096\r\n", "Skill number 4096 in line 2 is outside 0 to 4095"},
      {"7\r\n-3\r\n", "Skill number -3 in line 2 is outside 0 to 4095"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    SkillData[7].IconIndex = 50;
    SkillData[8].IconIndex = 50;
    try {
      LoadIconIndex(Write("icons.txt", c.text));
      ADD_FAILURE() << "no error raised";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
    EXPECT_EQ(SkillData[7].IconIndex, 0);
    EXPECT_EQ(SkillData[8].IconIndex, 50);
  }
  EXPECT_THROW(LoadIconIndex(Path("none.txt")), EFOpenError);
}

} // namespace
