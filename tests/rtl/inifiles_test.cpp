#include "platform/rtl/inifiles.h"

#include "platform/rtl/sysutils.h"

#include "tempfolder.h"

#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class IniFileTest : public TempFolderTest {};

TEST_F(IniFileTest, MissingFileReadsAsEmptyAndReadingCreatesNothing) {
  TIniFile ini(Path("trvl-mbl.ini"));
  EXPECT_EQ(ini.ReadString("General", "SkillDB", "none"), "none");
  EXPECT_EQ(ini.ReadInteger("Device", "HighRes", 7), 7);
  EXPECT_FALSE(FileExists(Path("trvl-mbl.ini")));
}

TEST_F(IniFileTest, EveryWriteStoresTheWholeFileAtOnce) {
  TIniFile ini(Path("trvl-mbl.ini"));
  ini.WriteInteger("Device", "HighRes", 0);
  EXPECT_EQ(ReadFileBytes(Path("trvl-mbl.ini")), "[Device]\nHighRes=0\n");
  ini.WriteInteger("Device", "High", 0);
  EXPECT_EQ(ReadFileBytes(Path("trvl-mbl.ini")), "[Device]\nHighRes=0\nHigh=0\n");
  ini.WriteString("General", "SkillDB", "deutsch");
  EXPECT_EQ(ReadFileBytes(Path("trvl-mbl.ini")),
            "[Device]\nHighRes=0\nHigh=0\n\n[General]\nSkillDB=deutsch\n");
  ini.WriteInteger("Device", "HighRes", -12);
  EXPECT_EQ(ReadFileBytes(Path("trvl-mbl.ini")),
            "[Device]\nHighRes=-12\nHigh=0\n\n[General]\nSkillDB=deutsch\n");
  EXPECT_EQ(ini.ReadInteger("device", "highres", 0), -12);
  EXPECT_EQ(EntryCount(), 1u); // no temporary file left beside it
}

// A write that would store the bytes the file already holds leaves the file alone (the same
// file, not a new one renamed over it); a file that differs from them, or is gone, is written.
TEST_F(IniFileTest, AWriteThatChangesNothingOnDiskLeavesTheFileAlone) {
  const std::string stored = "[General]\nSkillDB=deutsch\n\n[Device]\nHighRes=0\nHigh=0\n";
  Write("trvl-mbl.ini", stored);
  const auto inode = [&] {
    struct stat st {};
    return ::stat(Path("trvl-mbl.ini").c_str(), &st) == 0 ? st.st_ino : ino_t(0);
  };
  const ino_t before = inode();
  TIniFile ini(Path("trvl-mbl.ini"));
  ini.WriteInteger("Device", "HighRes", 0);
  ini.WriteInteger("Device", "High", 0);
  ini.WriteString("General", "SkillDB", "deutsch");
  EXPECT_EQ(inode(), before);
  EXPECT_EQ(ReadFileBytes(Path("trvl-mbl.ini")), stored);

  Write("trvl-mbl.ini", "[General]\nSkillDB=english\n"); // changed behind the object's back
  ini.WriteString("General", "SkillDB", "deutsch");
  EXPECT_EQ(ReadFileBytes(Path("trvl-mbl.ini")), stored);
  fs::remove(Path("trvl-mbl.ini"));
  ini.WriteInteger("Device", "High", 0);
  EXPECT_EQ(ReadFileBytes(Path("trvl-mbl.ini")), stored);
}

TEST_F(IniFileTest, ReadsSectionsAndKeysWithoutRegardToLetterCase) {
  Write("a.ini", "Orphan=before any section\r\n"
                 "; SkillDB=commented out\r\n"
                 "[GENERAL]\r\n"
                 "  skilldb  =  english  \r\n"
                 "Empty=\r\n"
                 "not a key line\r\n"
                 "\r\n"
                 "[ Device ]\r\n"
                 "HighRes=1\r\n"
                 "HIGHRES=2\r\n"
                 "[Other]\r\n"
                 "High=9\r\n"
                 "[device]\r\n"
                 "High=5\r\n");
  TIniFile ini(Path("a.ini"));
  struct Case {
    std::string section, key, expected;
  } cases[] = {
      {"General", "SkillDB", "english"}, // blanks around the name and the value are no part
      {"general", "SKILLDB", "english"},
      {"General", "Empty", ""},      // present but empty is not missing
      {"General", "Orphan", "-"},    // a key before any section belongs to none
      {"General", "; SkillDB", "-"}, // a comment is no key
      {"Device", "highres", "1"},    // the first key of a name counts
      {"Device", "High", "-"},       // only the first section of a name counts
      {"Other", "High", "9"},
      {"Other", "HighRes", "-"}, // keys do not leak across sections
      {"Missing", "HighRes", "-"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ini.ReadString(c.section, c.key, "-"), c.expected) << c.section << "/" << c.key;
}

TEST_F(IniFileTest, AValueThatIsNoIntegerGivesTheDefault) {
  struct Case {
    std::string text;
    int expected;
  } cases[] = {
      {"0", 0},
      {"1", 1},
      {"007", 7},
      {"-7", -7},
      {"+7", 7},
      {" \t 42", 42},
      {"2147483647", INT_MAX},
      {"-2147483648", INT_MIN},
      {"2147483648", -5},
      {"-2147483649", -5},
      {"99999999999999999999", -5},
      {"", -5},
      {"x", -5},
      {"12x", -5},
      {"1 2", -5},
      {"1.0", -5},
      {"-", -5},
      {"+", -5},
      {"+-1", -5},
      {"--1", -5},
      {"- 1", -5},
      {"0x10", -5},
      {"$10", -5},
  };
  std::string text = "[S]\n";
  for (std::size_t i = 0; i < std::size(cases); ++i)
    text += "k" + std::to_string(i) + "=" + cases[i].text + "\n";
  Write("n.ini", text);
  TIniFile ini(Path("n.ini"));
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(ini.ReadInteger("S", "k" + std::to_string(i), -5), cases[i].expected)
        << "\"" << cases[i].text << "\"";
}

TEST_F(IniFileTest, WritesKeepEveryOtherLineOfAnExistingFile) {
  Write("t.ini", "; settings of Tarvil mobile\n"
                 "[device]\n"
                 "highres = 1\n"
                 "Unknown=kept\n"
                 "\n"
                 "; the chosen database\n"
                 "[General]\n"
                 "SkillDB=english\n");
  TIniFile ini(Path("t.ini"));
  ini.WriteInteger("Device", "HighRes", 0); // replaced in its line, spelled as the file has it
  ini.WriteInteger("DEVICE", "High", 1);    // new key after the last key of its section
  ini.WriteString("Extra", "Key", "v");     // new section at the end of the file
  EXPECT_EQ(ReadFileBytes(Path("t.ini")), "; settings of Tarvil mobile\n"
                                          "[device]\n"
                                          "highres=0\n"
                                          "Unknown=kept\n"
                                          "High=1\n"
                                          "\n"
                                          "; the chosen database\n"
                                          "[General]\n"
                                          "SkillDB=english\n"
                                          "\n"
                                          "[Extra]\n"
                                          "Key=v\n");
}

TEST_F(IniFileTest, AByteOrderMarkIsNoPartOfTheFirstSection) {
  const std::string bom = "\xEF\xBB\xBF";
  Write("trvl-mbl.ini", bom + "[General]\r\nSkillDB=english\r\n[Device]\r\nHighRes=1\r\n");
  TIniFile ini(Path("trvl-mbl.ini"));
  EXPECT_EQ(ini.ReadString("General", "SkillDB", ""), "english");
  EXPECT_EQ(ini.ReadInteger("Device", "HighRes", 0), 1);
  // A write finds the section that is there and keeps the mark where it was.
  ini.WriteString("General", "SkillDB", "deutsch");
  EXPECT_EQ(ReadFileBytes(Path("trvl-mbl.ini")),
            bom + "[General]\nSkillDB=deutsch\n[Device]\nHighRes=1\n");
  EXPECT_EQ(TIniFile(Path("trvl-mbl.ini")).ReadString("General", "SkillDB", ""), "deutsch");
  // Only at the very start is it a mark.
  Write("other.ini", "[General]\n" + bom + "SkillDB=x\n");
  EXPECT_EQ(TIniFile(Path("other.ini")).ReadString("General", "SkillDB", "none"), "none");
}

TEST_F(IniFileTest, AValueEndsAtANulByteAndAWrittenOneAtALineBreak) {
  using namespace std::string_literals; // literals that hold a NUL
  Write("trvl-mbl.ini", "[General]\nSkillDB=deutsch\0../../etc/x  \n[Device]\nHigh=1\0 2\n"s);
  TIniFile ini(Path("trvl-mbl.ini"));
  EXPECT_EQ(ini.ReadString("General", "SkillDB", ""), "deutsch");
  EXPECT_EQ(ini.ReadInteger("Device", "High", 0), 1);
  // What is written ends at the NUL as well, so the file never holds one that we put in.
  ini.WriteString("Device", "HighRes", "0\0trailing"s);
  EXPECT_EQ(ini.ReadString("Device", "HighRes", ""), "0");
  const std::string bytes = ReadFileBytes(Path("trvl-mbl.ini"));
  EXPECT_NE(bytes.find("HighRes=0\n"), std::string::npos) << bytes;
  EXPECT_EQ(bytes.find("trailing"), std::string::npos);
  // Nor does a written value ever add a line of its own: it ends at a line break.
  ini.WriteString("General", "SkillDB", "a\n[Device]\nHigh=7");
  ini.WriteString("General", "Other", "b\r\nx=y");
  TIniFile again(Path("trvl-mbl.ini"));
  EXPECT_EQ(again.ReadString("General", "SkillDB", ""), "a");
  EXPECT_EQ(again.ReadString("General", "Other", ""), "b");
  EXPECT_EQ(again.ReadString("General", "x", "none"), "none");
  EXPECT_EQ(again.ReadInteger("Device", "High", 0), 1);
}

TEST_F(IniFileTest, AFreshObjectReadsWhatWasWritten) {
  {
    TIniFile ini(Path("trvl-mbl.ini"));
    ini.WriteString("General", "SkillDB", "deutsch");
    ini.WriteInteger("Device", "HighRes", 1);
    ini.WriteInteger("Device", "High", INT_MIN);
    ini.WriteString("General", "SkillDB", "Meine Fertigkeiten");
  }
  TIniFile again(Path("trvl-mbl.ini"));
  EXPECT_EQ(again.ReadString("general", "skilldb", ""), "Meine Fertigkeiten");
  EXPECT_EQ(again.ReadInteger("Device", "HighRes", 0), 1);
  EXPECT_EQ(again.ReadInteger("Device", "High", 0), INT_MIN);
}

TEST_F(IniFileTest, AFileThatCannotBeReadRaisesEFOpenError) {
  fs::create_directory(Path("trvl-mbl.ini")); // exists, but is no file (holds for root as well)
  try {
    TIniFile ini(Path("trvl-mbl.ini"));
    FAIL() << "no error raised";
  } catch (const EFOpenError& e) {
    EXPECT_EQ(e.Message(), "Unable to open file \"" + Path("trvl-mbl.ini") + "\"");
  }
  if (::geteuid() != 0) { // root reads a file without read permission
    Write("locked.ini", "[Device]\nHighRes=1\n");
    fs::permissions(Path("locked.ini"), fs::perms::none);
    EXPECT_THROW(TIniFile(Path("locked.ini")), EFOpenError);
  }
}

TEST_F(IniFileTest, AWriteThatCannotCreateTheFileRaisesEFCreateError) {
  // The folder the file should go into is a regular file: no write can succeed, not even
  // as root, and reading it is the same as a missing file.
  Write("program", "not a folder");
  TIniFile ini(Path("program/trvl-mbl.ini"));
  EXPECT_EQ(ini.ReadInteger("Device", "HighRes", 3), 3);
  try {
    ini.WriteInteger("Device", "HighRes", 0);
    FAIL() << "no error raised";
  } catch (const EFCreateError& e) {
    EXPECT_EQ(e.Message(), "Unable to create file \"" + Path("program/trvl-mbl.ini") + "\"");
  }
  EXPECT_EQ(ReadFileBytes(Path("program")), "not a folder");
  EXPECT_EQ(ini.ReadInteger("Device", "HighRes", 3), 3); // the failed write is not kept
}

// Limits the size of any file this process writes, also for root; writing past it fails.
class FileSizeLimit {
public:
  explicit FileSizeLimit(rlim_t Bytes) {
    OldHandler = std::signal(SIGXFSZ, SIG_IGN); // a failed write, not the end of the process
    ::getrlimit(RLIMIT_FSIZE, &Old);
    rlimit limit = Old;
    limit.rlim_cur = Bytes;
    Active = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &Old);
    std::signal(SIGXFSZ, OldHandler);
  }
  bool Active = false;

private:
  rlimit Old{};
  void (*OldHandler)(int) = SIG_DFL;
};

TEST_F(IniFileTest, AFailedWriteLeavesThePreviousFileWhole) {
  const std::string before = "[General]\nSkillDB=deutsch\n\n[Device]\nHighRes=1\nHigh=0\n";
  Write("trvl-mbl.ini", before);
  TIniFile ini(Path("trvl-mbl.ini"));
  {
    FileSizeLimit limit(16); // the new text is longer, so its write breaks off half-way
    ASSERT_TRUE(limit.Active);
    EXPECT_THROW(ini.WriteString("General", "SkillDB", std::string(200, 'x')), EFCreateError);
  }
  EXPECT_EQ(ReadFileBytes(Path("trvl-mbl.ini")), before);
  EXPECT_EQ(EntryCount(), 1u); // no temporary file left behind
  // The object still holds what the file holds, and the next write builds on that.
  EXPECT_EQ(ini.ReadString("General", "SkillDB", ""), "deutsch");
  ini.WriteInteger("Device", "High", 1);
  EXPECT_EQ(ReadFileBytes(Path("trvl-mbl.ini")),
            "[General]\nSkillDB=deutsch\n\n[Device]\nHighRes=1\nHigh=1\n");
}

} // namespace
