// The run-time library's pseudo-random generator: one generator for the whole program.
#pragma once

#include <cstdint>

// Seeds the generator from the tick count.
void Randomize();
// The seed last set; setting it starts the generator's sequence anew.
std::uint32_t RandSeed();
void SetRandSeed(std::uint32_t Seed);
// A number from 0 to Range - 1, each equally likely; 0 when Range is 0 or less.
std::int32_t Random(std::int32_t Range);
