/*
 * Checks writing and reading team-build files. SaveTeamBuild writes a fixed XML layout that names
 * professions and skills, and LoadTeamBuild reads such a document back through the scanner and the
 * skill-name tables. Failures raise EFCreateError, EFOpenError or EXmlError with a message naming
 * the file. Each test works in a temporary folder, making files with Write or WriteRepeated and
 * reading them with ReadFileBytes. Reads start from Untouched, so a failed read, which must leave
 * the team as it was, can be told apart from a successful one, which sets every character.
 */
#include "data/teambuildfile.h"

#include "platform/rtl/inifiles.h"
#include "platform/rtl/xmlparser.h"

#include "heapgauge.h"
#include "largefile.h"
#include "tempfolder.h"

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

namespace {} // namespace

// Streams the professions as numbers, since a uint8_t would otherwise print as a character, so
// that failed team comparisons show readable values.
std::ostream& operator<<(std::ostream& os, const TCharacterBuild& c) {
  os << "{" << int(c.Primary) << ", " << int(c.Secondary) << ", {";
  for (std::size_t i = 0; i < c.Skills.size(); ++i) os << (i ? ", " : "") << c.Skills[i];
  return os << "}}";
}

namespace {

// Characters 1 to n as given, the rest empty.
TTeamBuild Team(std::initializer_list<TCharacterBuild> characters) {
  // Value-initialised, so every character after the given ones has primary 0, secondary 0 and
  // eight zero skills.
  TTeamBuild team{};
  std::size_t i = 0;
  for (const auto& c : characters) team[i++] = c;
  return team;
}

// Skills that are left out default to eight zeros, which is also what the reader gives for slots
// it cannot fill.
TCharacterBuild C(std::uint8_t primary, std::uint8_t secondary,
                  std::array<std::int32_t, 8> skills = {}) {
  return {primary, secondary, skills};
}

// A team build of its own in every character, to see that a failed read changes nothing.
TTeamBuild Untouched() {
  TTeamBuild team;
  for (std::size_t i = 0; i < team.size(); ++i)
    team[i] = C(std::uint8_t(i + 1), 5, {1, 2, 3, 4, 5, 6, 7, int(i)});
  return team;
}

class TeamBuildFileTest : public TempFolderTest {
protected:
  static void SetUpTestSuite() {
    InitTeamBuildFile();
    InitSkillNameTables();
  }
  // Because the read starts from Untouched, a case expecting Team({}) also shows that a successful
  // read overwrites characters the document never mentions.
  TTeamBuild Read(const std::string& document) {
    TTeamBuild team = Untouched();
    EXPECT_TRUE(LoadTeamBuild(Write("team.gtb", document), team));
    return team;
  }
};

// One character as the writer lays it out for primary 3 with a new build's skills: 13 lines ending
// in CR LF, with resurrectionsignet as the eighth skill.
const std::string Block =
    "  <gwplayerbuild version=\"1.1\">\r\n"
    "    <classsetup primary=\"Monk\" />\r\n"
    "    <skillbar>\r\n"
    "      <skill />\r\n      <skill />\r\n      <skill />\r\n      <skill />\r\n"
    "      <skill />\r\n      <skill />\r\n      <skill />\r\n"
    "      <skill>resurrectionsignet</skill>\r\n"
    "    </skillbar>\r\n"
    "  </gwplayerbuild>\r\n";

TEST_F(TeamBuildFileTest, SavesANewTeamBuildAs107Lines) {
  TTeamBuild team;
  NewTeamBuild(team);
  // Fixing the primary removes the random draw, so the written bytes are known in advance.
  for (auto& c : team) c.Primary = 3;
  SaveTeamBuild(Path("new.gtb"), team);
  std::string expected = "<?xml version=\"1.0\" encoding=\"ASCII\"?>\r\n"
                         "<gwteambuild version=\"1.1\">\r\n";
  for (int i = 0; i < 8; ++i) expected += Block;
  expected += "</gwteambuild>\r\n";
  const std::string written = ReadFileBytes(Path("new.gtb"));
  EXPECT_EQ(written, expected);
  // Two head lines, eight blocks of 13 lines and the closing tag give 2 + 104 + 1 = 107.
  EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 107);
}

TEST_F(TeamBuildFileTest, SavesProfessionsAndSkillsByName) {
  // Primary 0 gives primary="", a secondary also when equal to the primary, and a number
  // without a compact name an empty slot.
  TTeamBuild team = Team({C(0, 0, {100, 0, 9999, -1, 0, 0, 0, 0}), C(1, 10), C(6, 6)});
  SaveTeamBuild(Path("t.gtb"), team);
  const std::string written = ReadFileBytes(Path("t.gtb"));
  EXPECT_NE(
      written.find("    <classsetup primary=\"\" />\r\n    <skillbar>\r\n"
                   "      <skill>soulbarbs</skill>\r\n      <skill />\r\n      <skill />\r\n"),
      std::string::npos);
  EXPECT_NE(written.find("<classsetup primary=\"Warrior\" secondary=\"Dervish\" />"),
            std::string::npos);
  EXPECT_NE(written.find("<classsetup primary=\"Elementalist\" secondary=\"Elementalist\" />"),
            std::string::npos);
  // The writer puts no blanked attribute anywhere.
  EXPECT_EQ(written.find("blanked"), std::string::npos);
}

TEST_F(TeamBuildFileTest, RoundTripGivesTheTeamBackButForTheDocumentedChanges) {
  TTeamBuild team;
  for (std::size_t i = 0; i < team.size(); ++i)
    team[i] = C(std::uint8_t(i + 1), std::uint8_t(10 - i), {2, 100, 101, 1018, 1052, 1192, 0, 346});
  team[6].Primary = 0;
  team[7].Skills[6] = 2091;
  // changed copies the team before the three edits below, and each edit then gives it the value
  // the reader is expected to return.
  TTeamBuild changed = team;
  team[2].Secondary = 3; // equal to the primary: comes back as 0
  changed[2].Secondary = 0;
  team[0].Skills[6] = 1948; // its name belongs to 1948 and 2091: comes back as 2091
  changed[0].Skills[6] = 2091;
  team[1].Skills[6] = 4000; // no compact name: comes back as 0
  changed[1].Skills[6] = 0;
  const TTeamBuild saved = team;
  SaveTeamBuild(Path("round.gtb"), team);
  EXPECT_EQ(team, saved); // the writer takes a copy
  TTeamBuild back = Untouched();
  EXPECT_TRUE(LoadTeamBuild(Path("round.gtb"), back));
  EXPECT_EQ(back, changed);
}

TEST_F(TeamBuildFileTest, SaveReplacesTheWholeFileAndAFailureReachesTheCaller) {
  Write("old.gtb", std::string(10000, 'x'));
  SaveTeamBuild(Path("old.gtb"), Team({}));
  // The old 10000-byte file is longer than the new document, so any xx left over would mean the
  // file was written over without being cut to the new length.
  EXPECT_EQ(ReadFileBytes(Path("old.gtb")).find("xx"), std::string::npos);
  try {
    SaveTeamBuild(Path("missing/t.gtb"), Team({}));
    FAIL() << "no error raised";
  } catch (const EFCreateError& e) {
    EXPECT_EQ(e.Message(), "Unable to create file \"" + Path("missing/t.gtb") + "\"");
  }
  // A folder where the file should be: nothing is replaced.
  std::filesystem::create_directory(Path("folder.gtb"));
  // A folder at the target path makes the create fail, and the folder stays in place.
  EXPECT_THROW(SaveTeamBuild(Path("folder.gtb"), Team({})), EFCreateError);
  EXPECT_TRUE(DirectoryExists(Path("folder.gtb")));
  // A path longer than 255 bytes is written where it says.
  std::filesystem::path deep = Dir;
  while (deep.string().size() <= 300) deep /= std::string(40, 'd');
  std::filesystem::create_directories(deep);
  const std::string longPath = (deep / "team.gtb").string();
  SaveTeamBuild(longPath, Team({C(2, 0)}));
  TTeamBuild back;
  LoadTeamBuild(longPath, back);
  EXPECT_EQ(back, Team({C(2, 0)}));
}

// Professions are looked up after A to Z are lower-cased and with blanks kept: Warrior 1, Ranger
// 2, Monk 3, Paragon 9, Dervish 10, while " ranger" or an unknown name gives 0. Skills go through
// the name table, for example barbs 101, soulbarbs 100 and resurrectionsignet 2. In the
// lost-skills case, barbs and seven resurrectionsignet skills fill character 1's eight slots, and
// the eighth one and the barbs after it are dropped.
TEST_F(TeamBuildFileTest, ReadsWhatTheFileSaysByTheReadersRules) {
  const std::string head = "<?xml version=\"1.0\"?><gwteambuild version=\"1.1\">";
  // Only version 1.0 normalises skill names, so Resurrection Signet gives 2 under head10 but 0
  // under head, and a document without a version reads like one that is not 1.0.
  const std::string head10 = "<gwteambuild version=\"1.0\">";
  const std::string rs = "<skill>resurrectionsignet</skill>";
  struct Case {
    std::string what;
    std::string document;
    TTeamBuild team;
  } cases[] = {
      {"professions in capitals, blanks around them",
       head + "<gwplayerbuild><classsetup primary=\"RANGER\" secondary=\"Monk\" />"
              "</gwplayerbuild><gwplayerbuild><classsetup primary=\" ranger\" "
              "secondary=\"monk \" /></gwplayerbuild></gwteambuild>",
       Team({C(2, 3), C(0, 0)})},
      {"secondary equal to primary, unknown names, attribute references",
       head + "<gwplayerbuild><classsetup primary=\"Dervish\" secondary=\"DERVISH\" />"
              "</gwplayerbuild><gwplayerbuild><classsetup primary=\"Priest\" secondary=\"\" />"
              "</gwplayerbuild><gwplayerbuild><classsetup primary=\"&#77;o&#x6e;k\" "
              "secondary=\"R&amp;anger\" /></gwplayerbuild></gwteambuild>",
       Team({C(10, 0), C(0, 0), C(3, 0)})},
      {"blanked in any letter case takes the professions but not the skills",
       head + "<gwplayerbuild><classsetup primary=\"Monk\" blanked=\"TRUE\" />" + rs +
           "</gwplayerbuild><gwplayerbuild><classsetup primary=\"Monk\" blanked=\"false\" />"
           "</gwplayerbuild><gwplayerbuild><classsetup primary=\"Monk\" blanked=\"True\" />"
           "</gwplayerbuild></gwteambuild>",
       Team({C(0, 0, {2}), C(3, 0), C(0, 0)})},
      {"classsetup as a start and an end tag is ignored",
       head + "<gwplayerbuild><classsetup primary=\"Monk\"></classsetup>" + rs +
           "</gwplayerbuild></gwteambuild>",
       Team({C(0, 0, {2})})},
      {"empty skills and the name after an end tag fill slots; empty elements do not",
       head + "<gwplayerbuild><skill /><skill></skill><skill>  \r\n </skill>" + rs +
           "barbs<skill/>soulbarbs</gwplayerbuild></gwteambuild>",
       Team({C(0, 0, {0, 2, 101, 0, 100})})},
      {"skills before the first block end belong to character 1, after the eighth are lost",
       head + "<skill>barbs</skill><gwplayerbuild>" + rs + rs + rs + rs + rs + rs + rs + rs +
           "<skill>barbs</skill></gwplayerbuild><gwplayerbuild><skill>barbs</skill>"
           "</gwplayerbuild></gwteambuild>",
       Team({C(0, 0, {101, 2, 2, 2, 2, 2, 2, 2}), C(0, 0, {101})})},
      {"blocks after the eighth are ignored",
       head +
           [] {
             std::string s;
             for (int i = 1; i <= 9; ++i)
               s += "<gwplayerbuild><classsetup primary=\"Warrior\"/><skill>barbs</skill>"
                    "</gwplayerbuild>";
             return s;
           }() +
           "</gwteambuild>",
       [] {
         TTeamBuild t;
         for (auto& c : t) c = C(1, 0, {101});
         return t;
       }()},
      {"version 1.0 normalises skill names",
       head10 + "<gwplayerbuild><skill>Resurrection Signet</skill><skill>resurrection-"
                "signet 1</skill><skill>RESURRECTIONSIGNETpvp</skill>"
                "<skill>resurrectionsignetPVP</skill><skill> barbs </skill>"
                "<skill><![CDATA[ Barbs ]]></skill></gwplayerbuild></gwteambuild>",
       Team({C(0, 0, {2, 2, 2, 2, 101, 101})})},
      {"other versions look names up unchanged; pvp goes in every version",
       head + "<gwplayerbuild><skill>Resurrection Signet</skill><skill>resurrectionsignetpvp"
              "</skill><skill>resurrectionsignetPVP</skill><skill>RESURRECTIONSIGNET</skill>"
              "<skill><![CDATA[ barbs ]]></skill><skill><![CDATA[barbs]]></skill>"
              "<skill>  barbs  </skill><skill>pvp</skill></gwplayerbuild></gwteambuild>",
       Team({C(0, 0, {0, 2, 0, 0, 0, 101, 101, 0})})},
      {"no version is not 1.0",
       "<gwteambuild><gwplayerbuild><skill>Barbs</skill></gwplayerbuild></gwteambuild>",
       Team({C(0, 0, {0})})},
      {"comments, processing instructions and references between and inside tags",
       "<!-- a team --><gwteambuild version=\"1.1\"><!--x--><gwplayerbuild><?pi data?>"
       "<classsetup primary=\"monk\"/><!-- y --><skill>bar<!-- split -->bs</skill>"
       "<skill>resurrection&#115;ignet</skill><skill>&lt;barbs&gt;</skill>"
       "</gwplayerbuild></gwteambuild><!-- end -->",
       Team({C(3, 0, {0, 0, 2, 0})})},
      {"the root element's name and other elements are not looked at",
       "<team><x><gwplayerbuild version=\"9\"><classsetup primary=\"paragon\"/></gwplayerbuild>"
       "</x></team>",
       Team({C(9, 0)})},
      {"texts are cut to 255 bytes before they are normalised",
       head10 + "<gwplayerbuild><skill>barbs" + std::string(250, '-') + "x</skill><skill>" +
           std::string(255, '-') + "barbs</skill></gwplayerbuild></gwteambuild>",
       Team({C(0, 0, {101, 0})})},
      {"a document in Windows-1252",
       "<?xml version=\"1.0\" encoding=\"windows-1252\"?><gwteambuild version=\"1.1\">"
       "<gwplayerbuild><classsetup primary=\"monk\" secondary=\"M\xF6nch\"/><skill>St\xE4rke"
       "</skill><skill>barbs</skill></gwplayerbuild></gwteambuild>",
       Team({C(3, 0, {0, 101})})},
      {"an empty file", "", Team({})},
      {"a file of text only", "resurrectionsignet\r\nMonk\r\n", Team({})},
      {"a declaration, comments and processing instructions but no element",
       "<?xml version=\"1.0\" encoding=\"ASCII\"?>\r\n<!-- nothing yet -->\r\n<?app x?>\r\n",
       Team({})},
      {"defaults of an internal DTD are not the file's own attributes",
       "<!DOCTYPE gwteambuild [<!ATTLIST classsetup blanked CDATA \"true\">"
       "<!ATTLIST gwteambuild version CDATA \"1.0\">]>"
       "<gwteambuild><gwplayerbuild><classsetup primary=\"monk\"/><skill>Barbs</skill>"
       "</gwplayerbuild></gwteambuild>",
       Team({C(3, 0, {0})})},
  };
  // Traced for the cutting case: barbs, 250 dashes and x make 256 bytes, so the cut drops x and
  // normalising leaves barbs, which gives 101. The 255 dashes followed by barbs keep only the
  // dashes, which normalise to nothing and give 0.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Read(c.document), c.team);
  }
}

// Scanning alone gives the raw texts: the professions lower-cased and the skill text as written,
// before any normalisation or table lookup.
TEST_F(TeamBuildFileTest, ScannerGivesTheRawTextsOfEachCharacter) {
  const std::string path = Write("t.gtb", "<gwteambuild><gwplayerbuild><classsetup primary="
                                          "\"MoNk\" secondary=\"X\xC3\xA4Y\"/><skill>Ab C"
                                          "</skill></gwplayerbuild></gwteambuild>");
  TTeamBuildTexts texts = ScanTeamBuildXml(path);
  EXPECT_EQ(texts[0].Primary, "monk");
  EXPECT_EQ(texts[0].Secondary, "x\xC3\xA4y"); // only A to Z are lower-cased
  EXPECT_EQ(texts[0].Skills[0], "Ab C");
  EXPECT_EQ(texts[1].Primary, "");
  // Traced: of Ab C-1, the two non-ASCII bytes, z and !, only the letters A to Z survive,
  // lower-cased, giving abcz.
  EXPECT_EQ(NormalizeSkillName("Ab C-1\xC3\xA4z!"), "abcz");
  EXPECT_EQ(ProfessionTitle(0), "");
  EXPECT_EQ(ProfessionTitle(11), "");
  // Each of the ten titles must lead back to its number once lower-cased, which is the form the
  // scanner produces.
  for (int p = 1; p <= 10; ++p) {
    std::string title(ProfessionTitle(p));
    for (char& ch : title) ch = char(std::tolower(ch));
    EXPECT_EQ(ProfessionFromName(title), p);
    EXPECT_EQ(ProfessionFromName(ProfessionTitle(p)), 0) << "only lower case is recognised";
  }
  EXPECT_EQ(ProfessionTitle(4), "Necromancer");
  EXPECT_EQ(ProfessionFromName(""), 0);
}

TEST_F(TeamBuildFileTest, FailedReadsRaiseAndLeaveTheTeamBuildAsItWas) {
  TTeamBuild team = Untouched();
  // A missing file raises before the team is touched.
  try {
    LoadTeamBuild(Path("none.gtb"), team);
    FAIL() << "no error raised";
  } catch (const EFOpenError& e) {
    EXPECT_EQ(e.Message(), "Unable to open file \"" + Path("none.gtb") + "\"");
  }
  EXPECT_EQ(team, Untouched());

  struct Case {
    std::string document;
    std::string message; // after the file's name
  } cases[] = {
      {"<gwteambuild>\r\n<gwplayerbuild><classsetup primary=\"Monk\"/>\r\n</gwteambuild>",
       ", line 3: mismatched tag"},
      {"<gwteambuild><gwplayerbuild><skill>barbs</skill></gwplayerbuild>",
       ", line 1: no element found"},
      {"<gwteambuild a=\"1\" a=\"2\"/>", ", line 1: duplicate attribute"},
      {"<gwteambuild>&nosuch;</gwteambuild>", ", line 1: undefined entity"},
      {"<!DOCTYPE gwteambuild [\r\n<!ENTITY s \"<skill/>\">]>\r\n<gwteambuild>"
       "<gwplayerbuild>&s;<skill>barbs</skill></gwplayerbuild></gwteambuild>",
       ", line 2: entity \"s\" holds markup, which is not read"},
      {"<?xml version=\"1.0\" encoding=\"ASCII\"?>\r\n<gwteambuild>\xE4</gwteambuild>",
       ", line 2: not well-formed (invalid token)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.document);
    const std::string path = Write("bad.gtb", c.document);
    try {
      LoadTeamBuild(path, team);
      ADD_FAILURE() << "no error raised";
    } catch (const EXmlError& e) {
      EXPECT_EQ(e.Message(), "Invalid XML in file \"" + path + "\"" + c.message);
    }
    EXPECT_EQ(team, Untouched());
  }
}

TEST_F(TeamBuildFileTest, EveryFileReaderRefusesAFifoOrADeviceAtOnce) {
  // A FIFO without a writer blocks an ordinary open; a device is no file of data either.
  ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0666), 0);
  TTeamBuild team = Untouched();
  const std::pair<const char*, std::function<void(const std::string&)>> readers[] = {
      {"skill database", [](const std::string& P) { LoadSkillData(P); }},
      {"icon index", [](const std::string& P) { LoadIconIndex(P); }},
      {"team-build file", [&](const std::string& P) { LoadTeamBuild(P, team); }},
      {"settings file", [](const std::string& P) { TIniFile Settings(P); }},
  };
  for (const std::string& target : {Path("fifo"), std::string("/dev/null")}) {
    for (const auto& [what, read] : readers) {
      SCOPED_TRACE(std::string(what) + " " + target);
      // Each reader runs on a separate thread, so an open that blocks can be timed out instead of
      // hanging the test; read is copied into the task.
      auto message = std::async(std::launch::async, [&, read = read] {
        try {
          read(target);
        } catch (const EFOpenError& e) {
          return e.Message();
        }
        return std::string("read");
      });
      // The future returned by std::async waits for its task when it is destroyed, so a reader
      // still stuck in open must be released before FAIL leaves the loop.
      if (message.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        ::close(::open(Path("fifo").c_str(), O_WRONLY | O_NONBLOCK)); // lets the reader go
        FAIL() << "the reader waited";
      }
      // /dev/null opens without blocking, yet every reader refuses it with the same message, so
      // the refusal depends on the kind of file, not on whether opening would block.
      EXPECT_EQ(message.get(), "Unable to open file \"" + target + "\": not a regular file");
    }
  }
  // The team-build reader failed on both targets, so the team is as it was.
  EXPECT_EQ(team, Untouched());
}

TEST_F(TeamBuildFileTest, HostileFilesReadInBoundedMemoryOrFailClearly) {
  constexpr std::size_t MiB = std::size_t(1) << 20;
  constexpr std::size_t HeapBound = MiB; // the scanner's own heap, beside expat's bounded part
  const std::string head = "<?xml version=\"1.0\" encoding=\"ASCII\"?>\r\n"
                           "<gwteambuild version=\"1.1\">\r\n";
  std::string blocks;
  for (int i = 0; i < 7; ++i) blocks += Block;
  const std::string tail = blocks + "</gwteambuild>\r\n";
  TTeamBuild monks;
  // Block describes a Monk with resurrectionsignet in the last slot, so every block of these files
  // reads as this character.
  for (auto& c : monks) c = C(3, 0, {0, 0, 0, 0, 0, 0, 0, 2});
  struct Case {
    std::string what;
    std::string head, filler;
    std::size_t bytes;
    std::string tail;
    TTeamBuild team;
  } cases[] = {
      {"blanks between the blocks", head + Block, "    \t  \r\n", 50 * MiB, tail, monks},
      {"a file of blanks", "", " \t\r\n  ", 50 * MiB, "", Team({})},
      {"a file of text without a tag", "", "resurrectionsignet Monk\r\n", 20 * MiB, "", Team({})},
      {"elements the reader looks past between the blocks", head + Block,
       "<junk kind=\"x\">text</junk>\r\n<a/>", 20 * MiB, tail, monks},
      {"a skill text beyond its length", head + "<gwplayerbuild><skill>resurrectionsignet", "x",
       20 * MiB, "</skill><skill>barbs</skill></gwplayerbuild>" + tail,
       [&] {
         TTeamBuild t = monks;
         t[0] = C(0, 0, {0, 101}); // cut to 255 bytes, which name no skill
         return t;
       }()},
  };
  // Each file holds many MiB of filler between its head and tail. The read must succeed with peak
  // heap growth under HeapBound, far below the file's size.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = Path("large.gtb");
    WriteRepeated(path, c.head, c.filler, c.bytes, c.tail);
    TTeamBuild team = Untouched();
    const std::size_t growth = PeakHeapGrowth([&] { EXPECT_TRUE(LoadTeamBuild(path, team)); });
    EXPECT_EQ(team, c.team);
    EXPECT_LT(growth, HeapBound);
    std::filesystem::remove(path);
  }

  // What expat would have to hold beyond its limit is a clear error, and nothing is changed.
  const std::string reason = "the document needs more than 8 MiB of memory to be read";
  const std::pair<std::string, std::string> refused[] = {
      {head + "<gwplayerbuild><classsetup primary=\"", "\"/>" + tail},
      {head + "<gwplayerbuild><!--", "-->" + tail},
  };
  for (const auto& [before, after] : refused) {
    SCOPED_TRACE(before);
    const std::string path = Path("huge.gtb");
    // TXmlParser::MemoryLimit bytes of m inside a single attribute value or comment is more than
    // the parser may hold.
    WriteRepeated(path, before, "m", TXmlParser::MemoryLimit, after);
    TTeamBuild team = Untouched();
    try {
      LoadTeamBuild(path, team);
      ADD_FAILURE() << "no error raised";
    } catch (const EXmlError& e) {
      EXPECT_EQ(e.Message(), "Invalid XML in file \"" + path + "\", line 3: " + reason);
    }
    EXPECT_EQ(team, Untouched());
  }
}

TEST_F(TeamBuildFileTest, ALongSkillTextIsCutTo255Bytes) {
  const std::string path = Path("long.gtb");
  WriteRepeated(path, "<gwteambuild><gwplayerbuild><skill>  Resurrection", " signet \r\n",
                10u << 20, "</skill><skill>barbs</skill></gwplayerbuild></gwteambuild>");
  TTeamBuildTexts texts;
  // 10 MiB of skill text is scanned with under 1 MiB of heap growth, although its first 255 bytes
  // are kept.
  EXPECT_LT(PeakHeapGrowth([&] { texts = ScanTeamBuildXml(path); }), std::size_t(1) << 20);
  // Traced: leading blanks are dropped and each run of blanks and line ends between words becomes
  // one space, so the text reads Resurrection signet signet and so on, cut at 255 bytes.
  std::string expected = "Resurrection";
  while (expected.size() < 255) expected += " signet";
  expected.resize(255);
  EXPECT_EQ(texts[0].Skills[0], expected);
  // The skill after the cut one is still read.
  EXPECT_EQ(texts[0].Skills[1], "barbs");
}

} // namespace
