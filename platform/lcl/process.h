// Starting another program and waiting for it.
#pragma once

#include <string>

// Starts Program (a path, or a bare name looked up in PATH) with CommandLine as its one and
// only argument, with no shell in between, and waits without time limit until it has ended.
// Returns its exit code (128 + the signal number when a signal ended it). Raises EOSError
// naming the program and the system's error code when the program cannot be started.
int ExecuteProcess(const std::string& Program, const std::string& CommandLine);
