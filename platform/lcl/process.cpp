#include "platform/lcl/process.h"

#include "platform/rtl/sysutils.h"

#include <cerrno>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <system_error>

extern char** environ;

namespace {

[[noreturn]] void RaiseStartError(const std::string& Program, int ErrorCode) {
  throw EOSError("Unable to start \"" + Program + "\": system error " + std::to_string(ErrorCode) +
                     " (" + std::generic_category().message(ErrorCode) + ")",
                 ErrorCode);
}

} // namespace

int ExecuteProcess(const std::string& Program, const std::string& CommandLine) {
  // argv[0] is the program as named; the command line travels unsplit as argv[1].
  std::string name = Program;
  std::string argument = CommandLine;
  char* argv[] = {name.data(), argument.data(), nullptr};
  pid_t pid = 0;
  // posix_spawnp reports a program that cannot be executed through its result, not the child's.
  int result = ::posix_spawnp(&pid, Program.c_str(), nullptr, nullptr, argv, environ);
  if (result != 0) RaiseStartError(Program, result);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) RaiseStartError(Program, errno);
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}
