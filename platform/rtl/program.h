// The running program's own file, from which every data file beside it is found.
#pragma once

#include <string>

// Full path of the program file (the device's command-line item 0 and the application
// object's program file name are both this path).
std::string ProgramFileName();
// Sets the program file's path; the program entry sets it from the running executable,
// tests point it into a program folder of their own.
void SetProgramFileName(const std::string& Path);
// The program file of the running process, as the system knows it.
std::string RunningExecutablePath();
