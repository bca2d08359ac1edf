// Hands a fuzz input to a reader that takes a file name: the bytes go into a file that lives
// in memory, named through /proc/self/fd.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

class TFuzzFile {
public:
  TFuzzFile() : FFd(::memfd_create("tarvil-fuzz", 0)) {
    if (FFd < 0) std::abort();
  }
  // The file's path after its content has become Data.
  std::string Hold(const std::uint8_t* Data, std::size_t Size) {
    if (::ftruncate(FFd, 0) != 0) std::abort();
    std::size_t done = 0;
    while (done < Size) {
      ssize_t n = ::pwrite(FFd, Data + done, Size - done, off_t(done));
      if (n <= 0) std::abort();
      done += std::size_t(n);
    }
    return "/proc/self/fd/" + std::to_string(FFd);
  }

private:
  int FFd;
};
