#pragma once
// The world's random numbers. Seeded from WorldConfig::seed so that a
// headless run is the same every time; 0 means a fresh seed per run.
#include <cstdint>
#include <random>

#include "engine/scene/world.h"

namespace engine {

class Random : public Service {
 public:
  explicit Random(World& world);

  // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  int range(int minInclusive, int maxExclusive);
  // Uniform float in [minInclusive, maxInclusive].
  float range(float minInclusive, float maxInclusive);
  float value() { return range(0.0f, 1.0f); }

 private:
  std::mt19937 engine_;
};

}  // namespace engine
