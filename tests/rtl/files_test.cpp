#include "platform/rtl/sysutils.h"

#include "tempfolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class FilesTest : public TempFolderTest {};

TEST_F(FilesTest, ExistsTellsFilesFromFolders) {
  std::ofstream(Path("a.txt")) << "x";
  fs::create_directory(Path("sub"));
  EXPECT_TRUE(FileExists(Path("a.txt")));
  EXPECT_FALSE(FileExists(Path("sub")));
  EXPECT_FALSE(FileExists(Path("none")));
  EXPECT_TRUE(DirectoryExists(Path("sub")));
  EXPECT_FALSE(DirectoryExists(Path("a.txt")));
  EXPECT_TRUE(DirectoryExists("")); // the root folder
}

TEST_F(FilesTest, CreateDirFailsOnAFileOfThatName) {
  std::ofstream(Path("builds")) << "x";
  EXPECT_FALSE(CreateDir(Path("builds")));
  EXPECT_TRUE(CreateDir(Path("other")));
  EXPECT_TRUE(DirectoryExists(Path("other")));
  EXPECT_FALSE(CreateDir(Path("missing/deeper"))); // one level only
}

TEST(PathTest, SplitsAndJoins) {
  struct Case {
    std::string path, folder, name, with, without;
  } cases[] = {
      {"/a/b/c.gtb", "/a/b/", "c.gtb", "/a/b/c.gtb/", "/a/b/c.gtb"},
      {"/a/b/", "/a/b/", "", "/a/b/", "/a/b"},
      {"name", "", "name", "name/", "name"},
      {"/", "/", "", "/", ""},
      {"", "", "", "/", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(ExtractFilePath(c.path), c.folder);
    EXPECT_EQ(ExtractFileName(c.path), c.name);
    EXPECT_EQ(IncludeTrailingPathDelimiter(c.path), c.with);
    EXPECT_EQ(ExcludeTrailingPathDelimiter(c.path), c.without);
  }
}

TEST_F(FilesTest, ReadFileBytesKeepsEveryByteAndNamesAMissingFile) {
  std::string bytes("a\r\nb\0c\xff", 7);
  std::ofstream(Path("f"), std::ios::binary) << bytes;
  EXPECT_EQ(ReadFileBytes(Path("f")), bytes);
  try {
    ReadFileBytes(Path("none"));
    FAIL() << "no error raised";
  } catch (const EFOpenError& e) {
    EXPECT_EQ(e.Message(), "Unable to open file \"" + Path("none") + "\"");
  }
  EXPECT_THROW(ReadFileBytes(Dir.string()), EFOpenError); // a folder is no file
}

TEST_F(FilesTest, AtomicWriteReplacesTheWholeFile) {
  std::ofstream(Path("t.gtb")) << "old content that is longer";
  WriteFileAtomically(Path("t.gtb"), "new");
  EXPECT_EQ(ReadFileBytes(Path("t.gtb")), "new");
  // Nothing but the target is left in the folder.
  EXPECT_EQ(EntryCount(), 1);
}

TEST_F(FilesTest, FailedAtomicWriteLeavesThePreviousFileAndNoTemporary) {
  std::ofstream(Path("keep.gtb")) << "previous";
  fs::create_directory(Path("folder"));
  // The target is a folder: the rename must not replace it, and nothing is left behind.
  EXPECT_THROW(WriteFileAtomically(Path("folder"), "x"), EFCreateError);
  EXPECT_TRUE(DirectoryExists(Path("folder")));
  // A target in a folder that does not exist cannot be created.
  try {
    WriteFileAtomically(Path("missing/x.gtb"), "x");
    FAIL() << "no error raised";
  } catch (const EFCreateError& e) {
    EXPECT_EQ(e.Message(), "Unable to create file \"" + Path("missing/x.gtb") + "\"");
  }
  // A read-only folder: the old file stays as it was (root may write anyway, so skip then).
  fs::permissions(Dir, fs::perms::owner_read | fs::perms::owner_exec);
  if (::geteuid() != 0) {
    EXPECT_THROW(WriteFileAtomically(Path("keep.gtb"), "new"), EFCreateError);
    EXPECT_EQ(ReadFileBytes(Path("keep.gtb")), "previous");
  }
  fs::permissions(Dir, fs::perms::owner_all);
  EXPECT_EQ(ReadFileBytes(Path("keep.gtb")), "previous");
  EXPECT_EQ(EntryCount(), 2);
}

TEST_F(FilesTest, NewFilesGetNamesOfTheirOwnReadableOnlyByTheOwner) {
  mode_t mask = ::umask(0); // the owner-only mode must not come from the mask
  std::set<std::string> names;
  for (int i = 0; i < 40; ++i) {
    std::string path =
        WriteNewFile(Dir.string(), "trvlscrn", ".png", "picture " + std::to_string(i));
    ASSERT_EQ(ExtractFilePath(path), Dir.string() + "/");
    std::string name = ExtractFileName(path);
    EXPECT_EQ(name.size(), 8u + 6u + 4u) << name;
    EXPECT_TRUE(name.starts_with("trvlscrn") && name.ends_with(".png")) << name;
    EXPECT_EQ(ReadFileBytes(path), "picture " + std::to_string(i));
    EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    names.insert(name);
  }
  ::umask(mask);
  EXPECT_EQ(names.size(), 40u);
  EXPECT_EQ(EntryCount(), 40u);
}

TEST_F(FilesTest, ANewFileThatCannotBeCreatedNamesItsPatternAndLeavesNothing) {
  std::ofstream(Path("plain")) << "x";
  for (const std::string& folder : {Path("missing"), Path("plain")}) {
    try {
      WriteNewFile(folder, "trvlscrn", ".png", "x");
      ADD_FAILURE() << folder;
    } catch (const EFCreateError& e) {
      EXPECT_EQ(e.Message(), "Unable to create file \"" + folder + "/trvlscrnXXXXXX.png\"");
    }
  }
  EXPECT_EQ(EntryCount(), 1u);
  EXPECT_EQ(ReadFileBytes(Path("plain")), "x");
}

TEST(EnvironmentTest, ReadsSetAndUnsetVariables) {
  ::setenv("TARVIL_TEST_VAR", "/tmp/x", 1);
  EXPECT_EQ(GetEnvironmentVariable("TARVIL_TEST_VAR"), "/tmp/x");
  ::unsetenv("TARVIL_TEST_VAR");
  EXPECT_EQ(GetEnvironmentVariable("TARVIL_TEST_VAR"), "");
}

} // namespace
