/*
 * Tests the file helpers of sysutils in a fresh folder from TempFolderTest, using its Path, Dir,
 * Write and EntryCount. The tests cover existence checks by file type, path splitting and joining,
 * SameText, ChangeFileExt, ReadFileBytes, TFileReader, WriteFileAtomically, WriteNewFile and
 * GetEnvironmentVariable. Many tests end by counting the folder's entries to show that no
 * temporary file was left behind. Checks that depend on permissions either skip when the effective
 * user is root or run inside RunUnprivileged on files handed to UnprivilegedUid.
 */
#include "platform/rtl/sysutils.h"

#include "tempfolder.h"
#include "unprivileged.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <future>
#include <set>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class FilesTest : public TempFolderTest {
protected:
  // Uses lstat, so a link reports its own mode rather than its target's. A failed lstat records a
  // test failure and returns the zeroed mode.
  mode_t ModeOf(const std::string& Name) const {
    struct stat st {};
    EXPECT_EQ(::lstat(Path(Name).c_str(), &st), 0) << Name;
    return st.st_mode;
  }
  // The message of the error WriteFileAtomically raises, empty when it succeeds.
  static std::string WriteError(const std::string& Target, std::string_view Bytes) {
    // Only EFCreateError is caught, so any other exception escapes and fails the calling test.
    try {
      WriteFileAtomically(Target, Bytes);
    } catch (const EFCreateError& e) {
      return e.Message();
    }
    return {};
  }
};

TEST_F(FilesTest, ExistsTellsFilesFromFoldersAndRegularFilesFromTheRest) {
  std::ofstream(Path("a.txt")) << "x";
  fs::create_directory(Path("sub"));
  ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0666), 0);
  fs::create_symlink("a.txt", Path("to-file"));
  fs::create_symlink("fifo", Path("to-fifo"));
  fs::create_symlink("sub", Path("to-sub"));
  fs::create_symlink("none", Path("dangling"));
  // A FIFO and /dev/null count as files but not as regular files. Links are followed, so a
  // dangling link counts as nothing at all.
  struct Case {
    const char* name;
    bool file, regularFile, folder;
  } cases[] = {
      {"a.txt", true, true, false},      {"sub", false, false, true},
      {"none", false, false, false},     {"fifo", true, false, false},
      {"to-file", true, true, false},    {"to-fifo", true, false, false},
      {"to-sub", false, false, true},    {"dangling", false, false, false},
      {"/dev/null", true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Absolute names are used as they stand; the others are placed in the temporary folder.
    const std::string path = c.name[0] == '/' ? c.name : Path(c.name);
    EXPECT_EQ(FileExists(path), c.file);
    EXPECT_EQ(RegularFileExists(path), c.regularFile);
    EXPECT_EQ(DirectoryExists(path), c.folder);
  }
  EXPECT_TRUE(DirectoryExists("")); // the root folder
}

TEST_F(FilesTest, CreateDirFailsOnAFileOfThatName) {
  std::ofstream(Path("builds")) << "x";
  EXPECT_FALSE(CreateDir(Path("builds")));
  EXPECT_TRUE(CreateDir(Path("other")));
  EXPECT_TRUE(DirectoryExists(Path("other")));
  // CreateDir creates one level only, so a missing parent makes it return false.
  EXPECT_FALSE(CreateDir(Path("missing/deeper"))); // one level only
}

TEST(PathTest, SplitsAndJoins) {
  // The empty path gains "/" when a delimiter is added, while "/" loses its only slash and becomes
  // "".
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

TEST(TextTest, SameTextIgnoresTheCaseOfAsciiLettersOnly) {
  // Bytes outside ASCII are compared exactly, so the UTF-8 forms of Ä and ä differ.
  struct Case {
    std::string_view a, b;
    bool same;
  } cases[] = {
      {"Deutsch.CSV", "deutsch.csv", true},
      {"", "", true},
      {"General", "Generals", false},
      {"\xC3\x84", "\xC3\xA4", false}, // Ä, ä
      {"[", "{", false},
      {"@", "`", false}, // one case bit apart, no letters
  };
  for (const auto& c : cases) EXPECT_EQ(SameText(c.a, c.b), c.same) << c.a << " / " << c.b;
}

TEST(PathTest, ChangeFileExtReplacesTheLastExtensionOfTheLastName) {
  // The extension is looked for only after the last slash, and a dot at the start of a name does
  // not begin an extension.
  struct Case {
    std::string name, extension, result;
  } cases[] = {
      {"deutsch.csv", "", "deutsch"},
      {"Meine.Daten.CSV", "", "Meine.Daten"},
      {"/a.b/kader", ".gtb", "/a.b/kader.gtb"}, // a dot in a folder is no extension
      {"/a/kader.txt", ".gtb", "/a/kader.gtb"},
      {".ini", "", ".ini"}, // a leading dot starts a name
      {"/a/.hidden.x", "", "/a/.hidden"},
      {"kader.", ".gtb", "kader.gtb"},
      {"", ".gtb", ".gtb"},
  };
  for (const auto& c : cases) EXPECT_EQ(ChangeFileExt(c.name, c.extension), c.result) << c.name;
}

TEST_F(FilesTest, ReadFileBytesKeepsEveryByteAndNamesAMissingFile) {
  // The length 7 is given so the NUL inside the literal is kept. The bytes also hold CR LF and
  // 0xFF, which any text translation would alter.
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
  // The old content is longer than "new", so a write that only overwrote a prefix would leave a
  // tail and fail the check.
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
  // The folder's rights are restored before the last checks. The two entries are keep.gtb and the
  // folder.
  fs::permissions(Dir, fs::perms::owner_all);
  EXPECT_EQ(ReadFileBytes(Path("keep.gtb")), "previous");
  EXPECT_EQ(EntryCount(), 2);
}

TEST_F(FilesTest, AFileReaderReadsPiecesAtTheirOffsetsAndLessAtTheEnd) {
  std::string bytes(100000, '\0');
  // The bytes follow a pattern in which nearby offsets hold different values, so a read from a
  // wrong offset shows up as a mismatch.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = char(i * 7 % 251);
  Write("f", bytes);
  TFileReader reader(Path("f"));
  EXPECT_EQ(reader.Size(), bytes.size());
  std::string piece(70000, '\0');
  EXPECT_EQ(reader.ReadAt(20000, piece.data(), piece.size()), 70000u);
  EXPECT_EQ(piece, bytes.substr(20000, 70000));
  // Only 5000 of the 100000 bytes remain after offset 95000, so ReadAt returns 5000; a read past
  // the end returns 0.
  EXPECT_EQ(reader.ReadAt(95000, piece.data(), piece.size()), 5000u);
  EXPECT_EQ(piece.substr(0, 5000), bytes.substr(95000));
  EXPECT_EQ(reader.ReadAt(200000, piece.data(), 10), 0u);
  std::string rest = bytes.substr(0, 12345);
  reader.ReadToEnd(rest);
  EXPECT_EQ(rest, bytes);
  EXPECT_THROW(TFileReader(Path("none")), EFOpenError);
  // /dev/null exists, but TFileReader refuses it like a missing file.
  EXPECT_THROW(TFileReader("/dev/null"), EFOpenError);
}

TEST_F(FilesTest, ReadFileBytesRefusesWhatIsNoRegularFileWithoutWaiting) {
  // A FIFO without a writer would block an ordinary open until someone writes.
  ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0666), 0);
  // Each read runs on its own thread, so an open that blocks shows up as a timeout instead of
  // hanging the whole test.
  auto read = [](std::string Target) {
    return std::async(std::launch::async, [Target] {
      try {
        return "read: " + ReadFileBytes(Target);
      } catch (const EFOpenError& e) {
        return e.Message();
      }
    });
  };
  auto fifo = read(Path("fifo"));
  if (fifo.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
    ::close(::open(Path("fifo").c_str(), O_WRONLY | O_NONBLOCK)); // lets the reader go
    FAIL() << "reading a FIFO blocked";
  }
  EXPECT_EQ(fifo.get(), "Unable to open file \"" + Path("fifo") + "\": not a regular file");
  // A device and a socket.
  EXPECT_EQ(read("/dev/null").get(), "Unable to open file \"/dev/null\": not a regular file");
  int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::string socketPath = Path("sock");
  // sun_path has a fixed size, and the zeroed address supplies the terminating NUL only if the
  // path is shorter than the field.
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  socketPath.copy(address.sun_path, socketPath.size());
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  EXPECT_EQ(read(socketPath).get(),
            "Unable to open file \"" + socketPath + "\": not a regular file");
  ::close(sock);
  // A link to a regular file is read through.
  std::ofstream(Path("real")) << "bytes";
  fs::create_symlink("real", Path("link"));
  EXPECT_EQ(ReadFileBytes(Path("link")), "bytes");
}

TEST_F(FilesTest, AtomicWriteThroughALinkReplacesTheFileItPointsTo) {
  fs::create_directory(Path("data"));
  std::ofstream(Path("data/real.ini")) << "old";
  fs::create_symlink("data/real.ini", Path("relative"));    // from the link's folder
  fs::create_symlink(Path("relative"), Path("absolute"));   // a link to a link
  fs::create_symlink("data/missing.ini", Path("dangling")); // points to nothing yet
  // The write goes through a chain of two links; both stay links and only real.ini gets the new
  // bytes.
  WriteFileAtomically(Path("absolute"), "new");
  EXPECT_TRUE(fs::is_symlink(Path("absolute")));
  EXPECT_TRUE(fs::is_symlink(Path("relative")));
  EXPECT_EQ(ReadFileBytes(Path("data/real.ini")), "new");
  // A link to nothing: the file is created where it points, as a plain write would.
  WriteFileAtomically(Path("dangling"), "created");
  EXPECT_TRUE(fs::is_symlink(Path("dangling")));
  EXPECT_EQ(ReadFileBytes(Path("data/missing.ini")), "created");
  // The four entries are data, relative, absolute and dangling; data holds real.ini and
  // missing.ini.
  EXPECT_EQ(EntryCount(), 4u); // no temporary file left in either folder
  EXPECT_EQ(std::distance(fs::directory_iterator(Path("data")), fs::directory_iterator()), 2);
  // Links that loop are refused.
  fs::create_symlink("loop-b", Path("loop-a"));
  fs::create_symlink("loop-a", Path("loop-b"));
  // Links that point at each other make the write fail with EFCreateError, and loop-a is left as a
  // link.
  EXPECT_EQ(WriteError(Path("loop-a"), "x"), "Unable to create file \"" + Path("loop-a") + "\"");
  EXPECT_TRUE(fs::is_symlink(Path("loop-a")));
}

TEST_F(FilesTest, AtomicWriteKeepsThePermissionBitsAndTheOwner) {
  // 02750 has the setgid bit, so the check shows that set-id bits survive the replacement.
  for (mode_t mode : {0600, 0640, 0755, 02750}) {
    std::ofstream(Path("t.gtb")) << "old";
    // Owner first: a change of owner clears the set-id bits.
    ASSERT_EQ(::chown(Path("t.gtb").c_str(), UnprivilegedUid(), UnprivilegedGid()), 0);
    ASSERT_EQ(::chmod(Path("t.gtb").c_str(), mode), 0);
    WriteFileAtomically(Path("t.gtb"), "new");
    EXPECT_EQ(ModeOf("t.gtb") & 07777, mode) << std::oct << mode;
    struct stat st {};
    ::stat(Path("t.gtb").c_str(), &st);
    EXPECT_EQ(st.st_uid, UnprivilegedUid()) << "the owner stays";
    EXPECT_EQ(ReadFileBytes(Path("t.gtb")), "new");
  }
  // A new file gets the mode the process's mask leaves of 0666.
  mode_t mask = ::umask(027);
  WriteFileAtomically(Path("fresh.gtb"), "x");
  ::umask(mask);
  EXPECT_EQ(ModeOf("fresh.gtb") & 07777, 0640u);
}

TEST_F(FilesTest, AtomicWriteRefusesAFileTheUserMayNotWrite) {
  // Run as a user whom permissions bind (root writes every file).
  fs::permissions(Dir, fs::perms::all);
  for (const char* name : {"locked.gtb", "open.gtb"}) {
    std::ofstream(Path(name)) << "previous";
    ASSERT_EQ(::chown(Path(name).c_str(), UnprivilegedUid(), UnprivilegedGid()), 0);
  }
  ::chmod(Path("locked.gtb").c_str(), 0444);
  ::chmod(Path("open.gtb").c_str(), 0644);
  std::string lockedError;
  // RunUnprivileged reports the lambda's result, so both checks inside must hold for the test to
  // pass.
  EXPECT_TRUE(RunUnprivileged([&] {
    // The folder is writable, so a rename would succeed: the file's own mode must decide.
    return WriteError(Path("locked.gtb"), "new") ==
               "Unable to create file \"" + Path("locked.gtb") + "\"" &&
           WriteError(Path("open.gtb"), "new").empty();
  }));
  EXPECT_EQ(ReadFileBytes(Path("locked.gtb")), "previous");
  EXPECT_EQ(ModeOf("locked.gtb") & 07777, 0444u);
  EXPECT_EQ(ReadFileBytes(Path("open.gtb")), "new");
  EXPECT_EQ(EntryCount(), 2u);
}

TEST_F(FilesTest, AtomicWriteRefusesTargetsThatAreNoRegularFile) {
  ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0666), 0);
  EXPECT_EQ(WriteError(Path("fifo"), "x"), "Unable to create file \"" + Path("fifo") + "\"");
  EXPECT_TRUE(S_ISFIFO(ModeOf("fifo")));
  fs::create_symlink(Path("fifo"), Path("to-fifo"));
  // Through a link only a non-empty message is required, and the FIFO must still be a FIFO
  // afterwards.
  EXPECT_NE(WriteError(Path("to-fifo"), "x"), "");
  EXPECT_TRUE(S_ISFIFO(ModeOf("fifo")));
  EXPECT_EQ(EntryCount(), 2u);
}

TEST_F(FilesTest, AtomicWriteTakesTheLongestNameTheFileSystemAllows) {
  // For 255 the name is 251 'k' followed by ".gtb"; each name is written twice, the second time
  // over the existing file.
  for (std::size_t length : {200u, 248u, 255u}) {
    std::string name(length, 'k');
    name.replace(length - 4, 4, ".gtb");
    WriteFileAtomically(Path(name), "team");
    EXPECT_EQ(ReadFileBytes(Path(name)), "team") << length;
    WriteFileAtomically(Path(name), "again"); // over an existing file, too
    EXPECT_EQ(ReadFileBytes(Path(name)), "again") << length;
    fs::remove(Path(name));
  }
  EXPECT_EQ(EntryCount(), 0u);
}

TEST_F(FilesTest, NewFilesGetNamesOfTheirOwnReadableOnlyByTheOwner) {
  // With the mask at 0, the owner-only mode must be set by WriteNewFile itself.
  mode_t mask = ::umask(0); // the owner-only mode must not come from the mask
  std::set<std::string> names;
  for (int i = 0; i < 40; ++i) {
    std::string path =
        WriteNewFile(Dir.string(), "trvlscrn", ".png", "picture " + std::to_string(i));
    ASSERT_EQ(ExtractFilePath(path), Dir.string() + "/");
    std::string name = ExtractFileName(path);
    // 8 bytes of prefix, 6 generated characters and the 4-byte suffix, matching the XXXXXX pattern
    // named in the error test below.
    EXPECT_EQ(name.size(), 8u + 6u + 4u) << name;
    EXPECT_TRUE(name.starts_with("trvlscrn") && name.ends_with(".png")) << name;
    EXPECT_EQ(ReadFileBytes(path), "picture " + std::to_string(i));
    EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    names.insert(name);
  }
  ::umask(mask);
  // All 40 calls got different names, and every file is still there.
  EXPECT_EQ(names.size(), 40u);
  EXPECT_EQ(EntryCount(), 40u);
}

TEST_F(FilesTest, ANewFileThatCannotBeCreatedNamesItsPatternAndLeavesNothing) {
  std::ofstream(Path("plain")) << "x";
  // Both a missing folder and a regular file used as a folder must fail, and the message shows the
  // name pattern.
  for (const std::string& folder : {Path("missing"), Path("plain")}) {
    try {
      WriteNewFile(folder, "trvlscrn", ".png", "x");
      ADD_FAILURE() << folder;
    } catch (const EFCreateError& e) {
      EXPECT_EQ(e.Message(), "Unable to create file \"" + folder + "/trvlscrnXXXXXX.png\"");
    }
  }
  // Only "plain" remains, unchanged.
  EXPECT_EQ(EntryCount(), 1u);
  EXPECT_EQ(ReadFileBytes(Path("plain")), "x");
}

TEST(EnvironmentTest, ReadsSetAndUnsetVariables) {
  ::setenv("TARVIL_TEST_VAR", "/tmp/x", 1);
  EXPECT_EQ(GetEnvironmentVariable("TARVIL_TEST_VAR"), "/tmp/x");
  ::unsetenv("TARVIL_TEST_VAR");
  // An unset variable reads as the empty string, the same as one set to empty.
  EXPECT_EQ(GetEnvironmentVariable("TARVIL_TEST_VAR"), "");
}

} // namespace
