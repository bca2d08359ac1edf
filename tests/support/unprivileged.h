// File permissions bind root only partly: tests of them run their checks in a child process
// that gives up root for the user "nobody" first.
#pragma once

#include <functional>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

// The user and group the checks run as: "nobody" under root, else this process's own.
inline uid_t UnprivilegedUid() {
  return ::geteuid() == 0 ? 65534 : ::geteuid();
}
inline gid_t UnprivilegedGid() {
  return ::geteuid() == 0 ? 65534 : ::getegid();
}

// Runs Check in a child process as UnprivilegedUid(); true when it returned true. The files
// and folders it uses must be open to that user.
inline bool RunUnprivileged(const std::function<bool()>& Check) {
  pid_t pid = ::fork();
  if (pid < 0) return false;
  if (pid == 0) {
    if (::geteuid() == 0 && (::setgid(UnprivilegedGid()) != 0 || ::setuid(UnprivilegedUid()) != 0))
      ::_exit(2);
    bool ok = false;
    try {
      ok = Check();
    } catch (...) {
    }
    ::_exit(ok ? 0 : 1);
  }
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// While it lives, file permissions bind this process as they bind UnprivilegedUid(): under
// root the effective user and group become "nobody", and come back at its end. For checks
// that need the process's own windows, which a child process would not report on. Files it
// writes meanwhile (screenshots among them) need folders open to that user.
class TUnprivilegedScope {
public:
  TUnprivilegedScope() {
    if (::geteuid() != 0) return;
    if (::setegid(UnprivilegedGid()) != 0) return;
    if (::seteuid(UnprivilegedUid()) != 0) {
      (void)::setegid(0);
      return;
    }
    FDropped = true;
  }
  ~TUnprivilegedScope() {
    if (!FDropped) return;
    (void)::seteuid(0);
    (void)::setegid(0);
  }
  TUnprivilegedScope(const TUnprivilegedScope&) = delete;
  TUnprivilegedScope& operator=(const TUnprivilegedScope&) = delete;
  // Whether permissions bind now: false only when root could not give them up.
  bool Binding() const { return FDropped || ::geteuid() != 0; }

private:
  bool FDropped = false;
};
