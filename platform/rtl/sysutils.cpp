#include "platform/rtl/sysutils.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string OpenErrorText(const std::string& Path) {
  return "Unable to open file \"" + Path + "\"";
}
// A folder is simply no file; anything else that is not a regular file says so.
std::string NotRegularText(const std::string& Path, mode_t Mode) {
  return OpenErrorText(Path) + (S_ISDIR(Mode) ? "" : ": not a regular file");
}
std::string CreateErrorText(const std::string& Path) {
  return "Unable to create file \"" + Path + "\"";
}

bool WriteAll(int Fd, std::string_view Bytes) {
  while (!Bytes.empty()) {
    ssize_t n = ::write(Fd, Bytes.data(), Bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    Bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

char LowerAscii(char C) {
  return C >= 'A' && C <= 'Z' ? static_cast<char>(C - 'A' + 'a') : C;
}

// Where a write to Path lands: the path with every symbolic link on its last name followed
// (a relative link from the link's own folder); nothing when the links loop or cannot be read.
std::optional<std::string> FollowLinks(const std::string& Path) {
  std::string path = Path;
  // As many links as the system itself follows before it gives up with ELOOP.
  for (int depth = 0; depth < 40; ++depth) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::string target(static_cast<std::size_t>(PATH_MAX), '\0');
    ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= target.size()) return std::nullopt;
    target.resize(static_cast<std::size_t>(n));
    path = target.front() == '/' ? target : ExtractFilePath(path) + target;
  }
  return std::nullopt;
}

} // namespace

bool SameText(std::string_view A, std::string_view B) {
  if (A.size() != B.size()) return false;
  for (std::size_t i = 0; i < A.size(); ++i)
    if (LowerAscii(A[i]) != LowerAscii(B[i])) return false;
  return true;
}

bool FileExists(const std::string& Path) {
  struct stat st {};
  return ::stat(Path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool RegularFileExists(const std::string& Path) {
  struct stat st {};
  return ::stat(Path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(const std::string& Path) {
  struct stat st {};
  return ::stat(Path.empty() ? "/" : Path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void ForEachFolderEntry(const std::string& Folder,
                        const std::function<void(std::string_view Name, bool IsFolder)>& Found) {
  DIR* Dir = ::opendir(Folder.empty() ? "/" : Folder.c_str());
  if (!Dir) return;
  struct TClose {
    DIR* Dir;
    ~TClose() { ::closedir(Dir); }
  } Close{Dir};
  const int Fd = ::dirfd(Dir);
  while (const dirent* Entry = ::readdir(Dir)) {
    const char* Name = Entry->d_name;
    if (Name[0] == '.' && (Name[1] == '\0' || (Name[1] == '.' && Name[2] == '\0'))) continue;
    bool IsFolder = Entry->d_type == DT_DIR;
    if (Entry->d_type == DT_LNK || Entry->d_type == DT_UNKNOWN) {
      struct stat st {};
      if (::fstatat(Fd, Name, &st, 0) != 0) continue; // a dangling link
      if (!S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode)) continue;
      IsFolder = S_ISDIR(st.st_mode);
    } else if (!IsFolder && Entry->d_type != DT_REG) {
      continue;
    }
    Found(Name, IsFolder);
  }
}

bool CreateDir(const std::string& Path) {
  return ::mkdir(Path.c_str(), 0777) == 0;
}

bool DeleteFile(const std::string& Path) {
  return ::unlink(Path.c_str()) == 0;
}

std::string ExtractFilePath(const std::string& Path) {
  auto pos = Path.rfind('/');
  return pos == std::string::npos ? std::string() : Path.substr(0, pos + 1);
}

std::string ExtractFileName(const std::string& Path) {
  auto pos = Path.rfind('/');
  return pos == std::string::npos ? Path : Path.substr(pos + 1);
}

std::string ChangeFileExt(const std::string& FileName, std::string_view Extension) {
  std::size_t nameStart = FileName.rfind('/');
  nameStart = nameStart == std::string::npos ? 0 : nameStart + 1;
  std::size_t dot = FileName.rfind('.');
  bool hasExtension = dot != std::string::npos && dot > nameStart;
  std::string result = FileName.substr(0, hasExtension ? dot : FileName.size());
  result.append(Extension);
  return result;
}

std::string IncludeTrailingPathDelimiter(const std::string& Path) {
  if (!Path.empty() && Path.back() == '/') return Path;
  return Path + '/';
}

std::string ExcludeTrailingPathDelimiter(const std::string& Path) {
  if (!Path.empty() && Path.back() == '/') return Path.substr(0, Path.size() - 1);
  return Path;
}

TFileReader::TFileReader(const std::string& Path) : FPath(Path) {
  // A FIFO or a device is refused before it is opened; O_NONBLOCK keeps an open that races
  // with a swap of the file from waiting for a writer, and fstat then checks what was opened.
  struct stat st {};
  if (::stat(Path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
    throw EFOpenError(NotRegularText(Path, st.st_mode));
  FHandle = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (FHandle < 0) throw EFOpenError(OpenErrorText(Path));
  if (::fstat(FHandle, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(FHandle);
    throw EFOpenError(NotRegularText(Path, st.st_mode));
  }
  FSize = static_cast<std::uint64_t>(st.st_size);
}

TFileReader::~TFileReader() {
  ::close(FHandle);
}

std::size_t TFileReader::ReadAt(std::uint64_t Offset, char* Buffer, std::size_t Count) {
  std::size_t done = 0;
  while (done < Count) {
    ssize_t n = ::pread(FHandle, Buffer + done, Count - done, static_cast<off_t>(Offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      throw EFOpenError(OpenErrorText(FPath));
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

void TFileReader::ReadToEnd(std::string& Bytes) {
  if (FSize > Bytes.size()) Bytes.reserve(static_cast<std::size_t>(FSize));
  // To the end as it is now: the file may have grown or shrunk since it was opened.
  char buffer[65536];
  for (;;) {
    std::size_t n = ReadAt(Bytes.size(), buffer, sizeof buffer);
    if (n == 0) break;
    Bytes.append(buffer, n);
  }
}

std::string ReadFileBytes(const std::string& Path) {
  TFileReader file(Path);
  std::string bytes;
  file.ReadToEnd(bytes);
  return bytes;
}

void WriteFileAtomically(const std::string& Path, std::string_view Bytes) {
  std::optional<std::string> target = FollowLinks(Path);
  if (!target) throw EFCreateError(CreateErrorText(Path));
  struct stat old {};
  bool exists = ::lstat(target->c_str(), &old) == 0;
  if (exists) {
    // A rename would replace a folder, a FIFO or a device, and ignores the file's own
    // permission: refuse what a plain overwrite could not write.
    if (!S_ISREG(old.st_mode)) throw EFCreateError(CreateErrorText(Path));
    int probe = ::open(target->c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (probe < 0) throw EFCreateError(CreateErrorText(Path));
    ::close(probe);
  }
  // In the target's folder, so the rename never crosses file systems; a short name of its
  // own, so that a target name of the longest length still leaves room for it.
  std::string temp = ExtractFilePath(*target) + ".tarvil-XXXXXX";
  int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) throw EFCreateError(CreateErrorText(Path));
  // Keep the mode an ordinary new file would get, not mkstemp's 0600.
  mode_t mask = ::umask(0);
  ::umask(mask);
  mode_t mode = exists ? (old.st_mode & 07777) : (0666 & ~mask);
  // The owner is kept where the system lets us (always for root); the mode follows, since
  // a change of owner clears the set-id bits.
  if (exists) (void)!::fchown(fd, old.st_uid, old.st_gid);
  bool ok = ::fchmod(fd, mode) == 0 && WriteAll(fd, Bytes) && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  ok = ok && ::rename(temp.c_str(), target->c_str()) == 0;
  if (!ok) {
    ::unlink(temp.c_str());
    throw EFCreateError(CreateErrorText(Path));
  }
}

std::string WriteNewFile(const std::string& Folder, std::string_view Prefix,
                         std::string_view Suffix, std::string_view Bytes) {
  std::string pattern = IncludeTrailingPathDelimiter(Folder);
  pattern.append(Prefix).append("XXXXXX").append(Suffix);
  std::string path = pattern;
  // mkostemps opens with O_CREAT | O_EXCL and mode 0600, trying names until one is free.
  int fd = ::mkostemps(path.data(), static_cast<int>(Suffix.size()), O_CLOEXEC);
  if (fd < 0) throw EFCreateError(CreateErrorText(pattern));
  bool ok = WriteAll(fd, Bytes);
  ok = (::close(fd) == 0) && ok;
  if (!ok) {
    ::unlink(path.c_str());
    throw EFCreateError(CreateErrorText(path));
  }
  return path;
}

std::string GetEnvironmentVariable(const std::string& Name) {
  const char* value = std::getenv(Name.c_str());
  return value ? std::string(value) : std::string();
}

std::uint64_t GetTickCount64() {
  using namespace std::chrono;
  return static_cast<std::uint64_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

namespace {
// Out of the way of the reading loop, which integer columns run through thousands of times.
[[noreturn]] [[gnu::cold]] [[gnu::noinline]] void RaiseInvalidInteger(std::string_view S) {
  throw EConvertError(QuotedValue(S) + " is an invalid integer");
}

// Length of the well-formed UTF-8 sequence at the start of S; 0 when none starts there
// (a stray continuation byte, an overlong form, a surrogate, a code point past U+10FFFF or a
// sequence cut short).
std::size_t UTF8SequenceLength(std::string_view S) {
  const auto byte = [S](std::size_t i) { return static_cast<unsigned char>(S[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF; // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (S.size() < length || byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i)
    if ((byte(i) & 0xC0) != 0x80) return 0;
  return length;
}
} // namespace

bool IsUTF8(std::string_view Text) {
  for (std::size_t at = 0; at < Text.size();) {
    // Names and list items are mostly ASCII: eight bytes at a time there.
    if (std::uint64_t word; Text.size() - at >= 8) {
      std::memcpy(&word, Text.data() + at, 8);
      if ((word & 0x8080808080808080ULL) == 0) {
        at += 8;
        continue;
      }
    }
    if (static_cast<unsigned char>(Text[at]) < 0x80) {
      ++at;
      continue;
    }
    const std::size_t length = UTF8SequenceLength(Text.substr(at));
    if (length == 0) return false;
    at += length;
  }
  return true;
}

std::string QuotedValue(std::string_view Value) {
  std::size_t end = 0;
  for (std::size_t count = 0; count < QuotedValueLength && end < Value.size(); ++count)
    end += std::max<std::size_t>(1, UTF8SequenceLength(Value.substr(end)));
  std::string quoted = "\"";
  quoted.append(Value.substr(0, end));
  if (end < Value.size()) quoted.append("\xE2\x80\xA6"); // …
  quoted.push_back('"');
  return quoted;
}

std::int32_t StrToInt(std::string_view S) {
  std::int32_t value;
  if (!TryStrToInt(S, value)) RaiseInvalidInteger(S);
  return value;
}
