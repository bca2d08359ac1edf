/*
 * Runs ExecuteProcess against small shell scripts written into a fresh temporary folder for each
 * test. Each script records the argument count and first argument it received, so a test can check
 * that the command line reaches the program as one unchanged argument and that the call waits for
 * the program to end. Exit codes, including a death by signal, come back as numbers. Programs that
 * cannot start raise EOSError carrying the system error code and its text.
 */
#include "platform/lcl/process.h"

#include "platform/rtl/sysutils.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <stdlib.h>

namespace fs = std::filesystem;

namespace {

class ProcessTest : public ::testing::Test {
protected:
  void SetUp() override {
    // mkdtemp rewrites the trailing XXXXXX in place, so it needs the string's own writable buffer,
    // which data() gives.
    std::string pattern = (fs::temp_directory_path() / "tarvil-process-XXXXXX").string();
    // An exception thrown here is reported as a failure of the test, so no test body runs without
    // its folder.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    Dir = pattern;
  }
  // Deletes the folder together with every script and .out file the test left behind.
  void TearDown() override { fs::remove_all(Dir); }

  // A script file of the test's own, executable unless told otherwise.
  std::string Script(const std::string& Name, const std::string& Body, bool Executable = true) {
    std::string path = (Dir / Name).string();
    // The temporary stream is flushed and closed at the end of this statement, before the
    // permissions change. The shebang makes /bin/sh run the body.
    std::ofstream(path) << "#!/bin/sh\n" << Body;
    // With only owner_read the file cannot be executed, so starting it fails with EACCES.
    fs::permissions(path, Executable ? fs::perms::owner_all : fs::perms::owner_read);
    return path;
  }
  // A missing file leaves the stream failed, the iterator range is empty, and the result is an
  // empty string.
  std::string Read(const std::string& Name) {
    std::ifstream in(Dir / Name);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  fs::path Dir;
};

TEST_F(ProcessTest, TheCommandLineArrivesAsOneArgument) {
  // Written after a pause, so the file is there only if the call waited for the end.
  std::string viewer =
      Script("viewer", "sleep 0.2\nprintf '%s|%s' \"$#\" \"$1\" > \"$0.out\"\nexit 3\n");
  // Blanks, quotes, shell characters and the empty string must each arrive as $1 with $# equal to
  // 1, so nothing may split or expand the line.
  const std::string lines[] = {
      "/tmp/trvlscrn.png",
      "/tmp/a folder/two  blanks.png",
      "quote\" 'single' $HOME `x` ; * \\",
      "",
  };
  for (const std::string& line : lines) {
    // The script's exit 3 must come back as the result.
    EXPECT_EQ(ExecuteProcess(viewer, line), 3) << line;
    // "$0.out" is the script path plus .out, so each run overwrites viewer.out in Dir.
    EXPECT_EQ(Read("viewer.out"), "1|" + line);
  }
}

TEST_F(ProcessTest, ExitCodesComeBack) {
  EXPECT_EQ(ExecuteProcess("/bin/true", "x"), 0);
  EXPECT_EQ(ExecuteProcess("false", "x"), 1) << "a bare name is looked up in PATH";
  // The script kills its own shell with signal 9, and the result is expected as 128 plus the
  // signal number, 137.
  EXPECT_EQ(ExecuteProcess(Script("killed", "kill -9 $$\n"), "x"), 128 + 9);
}

TEST_F(ProcessTest, AProgramThatCannotStartRaisesTheSystemError) {
  // The four cases are a bare name not found in PATH, a path through a missing folder, a script
  // without execute permission, and a folder.
  struct Case {
    std::string Program;
    int ErrorCode;
    std::string Text;
  } cases[] = {
      {"pimg.exe", ENOENT, "No such file or directory"},
      {(Dir / "missing" / "pimg.exe").string(), ENOENT, "No such file or directory"},
      {Script("plain", "exit 0\n", false), EACCES, "Permission denied"},
      {Dir.string(), EACCES, "Permission denied"},
  };
  for (const Case& c : cases) {
    try {
      ExecuteProcess(c.Program, "/tmp/trvlscrn.png");
      // Reached only when no exception was thrown.
      ADD_FAILURE() << c.Program << " started";
    } catch (const EOSError& e) {
      EXPECT_EQ(e.ErrorCode, c.ErrorCode) << c.Program;
      // For example: Unable to start "pimg.exe": system error, then the ENOENT number, then its
      // text in parentheses.
      EXPECT_EQ(e.Message(), "Unable to start \"" + c.Program + "\": system error " +
                                 std::to_string(c.ErrorCode) + " (" + c.Text + ")");
    }
  }
}

} // namespace
