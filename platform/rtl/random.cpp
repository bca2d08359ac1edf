#include "platform/rtl/random.h"

#include "platform/rtl/sysutils.h"

#include <random>

namespace {

struct TGenerator {
  std::uint32_t Seed = 0;
  std::mt19937 Engine{0};
};

TGenerator& Generator() {
  static TGenerator generator;
  return generator;
}

} // namespace

void Randomize() {
  SetRandSeed(static_cast<std::uint32_t>(GetTickCount64()));
}

std::uint32_t RandSeed() {
  return Generator().Seed;
}

void SetRandSeed(std::uint32_t Seed) {
  Generator().Seed = Seed;
  Generator().Engine.seed(Seed);
}

std::int32_t Random(std::int32_t Range) {
  if (Range <= 0) return 0;
  // Rejection keeps every value equally likely and the sequence the same on every library
  // (std::uniform_int_distribution is allowed to differ between implementations).
  const std::uint32_t range = static_cast<std::uint32_t>(Range);
  const std::uint32_t limit = UINT32_MAX - UINT32_MAX % range;
  std::uint32_t draw;
  do draw = static_cast<std::uint32_t>(Generator().Engine());
  while (draw >= limit);
  return static_cast<std::int32_t>(draw % range);
}
