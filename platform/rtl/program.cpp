/*
 * Keeps the program path in one function-local static, filled from the running executable on first
 * use and replaced by SetProgramFileName.
 */
#include "platform/rtl/program.h"

#include <climits>
#include <unistd.h>

namespace {
std::string& StoredProgramFileName() {
  static std::string name = RunningExecutablePath();
  return name;
}
} // namespace

std::string ProgramFileName() { return StoredProgramFileName(); }

void SetProgramFileName(const std::string& Path) { StoredProgramFileName() = Path; }

std::string RunningExecutablePath() {
  char buffer[PATH_MAX];
  // readlink writes no NUL, so exactly n bytes are copied; a failure yields an empty path.
  ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
}
