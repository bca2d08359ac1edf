#include "platform/rtl/sysutils.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string OpenErrorText(const std::string& Path) {
  return "Unable to open file \"" + Path + "\"";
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

} // namespace

bool FileExists(const std::string& Path) {
  struct stat st {};
  return ::stat(Path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(const std::string& Path) {
  struct stat st {};
  return ::stat(Path.empty() ? "/" : Path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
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

std::string IncludeTrailingPathDelimiter(const std::string& Path) {
  if (!Path.empty() && Path.back() == '/') return Path;
  return Path + '/';
}

std::string ExcludeTrailingPathDelimiter(const std::string& Path) {
  if (!Path.empty() && Path.back() == '/') return Path.substr(0, Path.size() - 1);
  return Path;
}

std::string ReadFileBytes(const std::string& Path) {
  int fd = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw EFOpenError(OpenErrorText(Path));
  struct stat st {};
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    throw EFOpenError(OpenErrorText(Path));
  }
  std::string bytes;
  if (st.st_size > 0) bytes.reserve(static_cast<std::size_t>(st.st_size));
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      throw EFOpenError(OpenErrorText(Path));
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return bytes;
}

void WriteFileAtomically(const std::string& Path, std::string_view Bytes) {
  // The temporary file lies in the target's folder, so the rename never crosses file systems.
  std::string temp = ExtractFilePath(Path) + "." + ExtractFileName(Path) + ".XXXXXX";
  int fd = ::mkstemp(temp.data());
  if (fd < 0) throw EFCreateError(CreateErrorText(Path));
  // Keep the mode an ordinary new file would get, not mkstemp's 0600.
  mode_t mask = ::umask(0);
  ::umask(mask);
  struct stat old {};
  mode_t mode = ::stat(Path.c_str(), &old) == 0 ? (old.st_mode & 07777) : (0666 & ~mask);
  bool ok = ::fchmod(fd, mode) == 0 && WriteAll(fd, Bytes) && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (ok) {
    struct stat target {};
    // Renaming onto a folder would replace an empty one; that is never what a writer wants.
    ok = !(::stat(Path.c_str(), &target) == 0 && S_ISDIR(target.st_mode)) &&
         ::rename(temp.c_str(), Path.c_str()) == 0;
  }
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
  std::string message = "\"";
  message.append(S).append("\" is an invalid integer");
  throw EConvertError(message);
}
} // namespace

std::int32_t StrToInt(std::string_view S) {
  std::int32_t value;
  if (!TryStrToInt(S, value)) RaiseInvalidInteger(S);
  return value;
}
