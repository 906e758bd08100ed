#pragma once
// The one random generator of the game, one per scene (a fresh scene starts from the same
// default seed). Seeded, so tests and replays repeat exactly.
// Integer ranges exclude the top; float ranges include both ends.
#include <cstdint>
#include <random>

namespace engine::Random {
void InitState(uint32_t seed);
int Range(int minInclusive, int maxExclusive);
float Range(float minInclusive, float maxInclusive);
float value();  // 0..1 inclusive
}  // namespace engine::Random
