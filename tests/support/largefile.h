// Large test inputs, made at run time and written a megabyte at a time.
#pragma once

#include <fstream>
#include <string>

// Writes Head, Filler repeated until at least Bytes are written, and Tail into the file Path;
// gives how many times Filler was written.
inline std::size_t WriteRepeated(const std::string& Path, const std::string& Head,
                                 const std::string& Filler, std::size_t Bytes,
                                 const std::string& Tail) {
  std::ofstream out(Path, std::ios::binary);
  out << Head;
  std::string chunk;
  std::size_t perChunk = 0;
  for (; chunk.size() < (std::size_t(1) << 20); ++perChunk) chunk += Filler;
  std::size_t fillers = 0;
  for (std::size_t written = 0; written < Bytes; written += chunk.size()) {
    out << chunk;
    fillers += perChunk;
  }
  out << Tail;
  return fillers;
}
