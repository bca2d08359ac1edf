#include "platform/rtl/sysutils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class FilesTest : public ::testing::Test {
protected:
  void SetUp() override {
    Dir = fs::temp_directory_path() /
          ("tarvil-files-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
           "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(Dir);
    fs::create_directories(Dir);
  }
  void TearDown() override { fs::remove_all(Dir); }
  std::string P(const std::string& name) const { return (Dir / name).string(); }
  fs::path Dir;
};

TEST_F(FilesTest, ExistsTellsFilesFromFolders) {
  std::ofstream(P("a.txt")) << "x";
  fs::create_directory(P("sub"));
  EXPECT_TRUE(FileExists(P("a.txt")));
  EXPECT_FALSE(FileExists(P("sub")));
  EXPECT_FALSE(FileExists(P("none")));
  EXPECT_TRUE(DirectoryExists(P("sub")));
  EXPECT_FALSE(DirectoryExists(P("a.txt")));
  EXPECT_TRUE(DirectoryExists("")); // the root folder
}

TEST_F(FilesTest, CreateDirFailsOnAFileOfThatName) {
  std::ofstream(P("builds")) << "x";
  EXPECT_FALSE(CreateDir(P("builds")));
  EXPECT_TRUE(CreateDir(P("other")));
  EXPECT_TRUE(DirectoryExists(P("other")));
  EXPECT_FALSE(CreateDir(P("missing/deeper"))); // one level only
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
  std::ofstream(P("f"), std::ios::binary) << bytes;
  EXPECT_EQ(ReadFileBytes(P("f")), bytes);
  try {
    ReadFileBytes(P("none"));
    FAIL() << "no error raised";
  } catch (const EFOpenError& e) {
    EXPECT_EQ(e.Message(), "Unable to open file \"" + P("none") + "\"");
  }
  EXPECT_THROW(ReadFileBytes(Dir.string()), EFOpenError); // a folder is no file
}

TEST_F(FilesTest, AtomicWriteReplacesTheWholeFile) {
  std::ofstream(P("t.gtb")) << "old content that is longer";
  WriteFileAtomically(P("t.gtb"), "new");
  EXPECT_EQ(ReadFileBytes(P("t.gtb")), "new");
  // Nothing but the target is left in the folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(Dir), fs::directory_iterator()), 1);
}

TEST_F(FilesTest, FailedAtomicWriteLeavesThePreviousFileAndNoTemporary) {
  std::ofstream(P("keep.gtb")) << "previous";
  fs::create_directory(P("folder"));
  // The target is a folder: the rename must not replace it, and nothing is left behind.
  EXPECT_THROW(WriteFileAtomically(P("folder"), "x"), EFCreateError);
  EXPECT_TRUE(DirectoryExists(P("folder")));
  // A target in a folder that does not exist cannot be created.
  try {
    WriteFileAtomically(P("missing/x.gtb"), "x");
    FAIL() << "no error raised";
  } catch (const EFCreateError& e) {
    EXPECT_EQ(e.Message(), "Unable to create file \"" + P("missing/x.gtb") + "\"");
  }
  // A read-only folder: the old file stays as it was (root may write anyway, so skip then).
  fs::permissions(Dir, fs::perms::owner_read | fs::perms::owner_exec);
  if (::geteuid() != 0) {
    EXPECT_THROW(WriteFileAtomically(P("keep.gtb"), "new"), EFCreateError);
    EXPECT_EQ(ReadFileBytes(P("keep.gtb")), "previous");
  }
  fs::permissions(Dir, fs::perms::owner_all);
  EXPECT_EQ(ReadFileBytes(P("keep.gtb")), "previous");
  EXPECT_EQ(std::distance(fs::directory_iterator(Dir), fs::directory_iterator()), 2);
}

TEST(EnvironmentTest, ReadsSetAndUnsetVariables) {
  ::setenv("TARVIL_TEST_VAR", "/tmp/x", 1);
  EXPECT_EQ(GetEnvironmentVariable("TARVIL_TEST_VAR"), "/tmp/x");
  ::unsetenv("TARVIL_TEST_VAR");
  EXPECT_EQ(GetEnvironmentVariable("TARVIL_TEST_VAR"), "");
}

} // namespace
