/*
 * Draws uniform numbers from one generator, so a result depends on the seed and on the draws made
 * before it.
 */
#include "engine/scene/random.h"

namespace engine {

Random::Random(World& world) {
  uint32_t seed = world.config().seed;
  if (seed == 0) seed = std::random_device{}();
  engine_.seed(seed);
}

int Random::range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // The distribution includes both ends: range(0, 3) draws 0, 1 or 2.
  return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(engine_);
}

float Random::range(float minInclusive, float maxInclusive) {
  if (maxInclusive <= minInclusive) return minInclusive;
  return std::uniform_real_distribution<float>(minInclusive, maxInclusive)(engine_);
}

}  // namespace engine
