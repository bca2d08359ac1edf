// Reading a PNG file's chunks, for tests of the files the program writes.
#pragma once

#include <cstdint>
#include <string>

// The first two bytes of the data of the first IDAT chunk (the zlib header), or "" when the
// file has none.
inline std::string IdatStart(const std::string& Png) {
  std::size_t At = 8;
  while (At + 8 <= Png.size()) {
    auto Byte = [&](std::size_t i) { return std::uint32_t(std::uint8_t(Png[i])); };
    std::uint32_t Length = Byte(At) << 24 | Byte(At + 1) << 16 | Byte(At + 2) << 8 | Byte(At + 3);
    if (Png.compare(At + 4, 4, "IDAT") == 0) return Png.substr(At + 8, 2);
    At += 12 + Length;
  }
  return "";
}
