#pragma once
// The particles a playing ParticleEffect shows, worked out from its age
// alone: particle k leaves the effect's position k / rate seconds after the
// start on a fixed pseudo-random course (up and outward, then falling), and
// fades out over its lifetime. The same age always gives the same sprites,
// so a screenshot or a replay looks the same every time.
#include <vector>

#include "engine/math/math.h"

namespace engine {

struct ParticleSprite {
  Vec3 position{0, 0, 0};
  float size = 0;  // world units, edge of the square
  Color color;
};

struct ParticleEmission {
  Vec3 origin{0, 0, 0};
  Color color;
  float rate = 10;       // particles a second
  double age = 0;        // seconds since play()
  bool loop = true;
  float duration = 5;    // without loop nothing leaves after this
};

constexpr float kParticleLifetime = 1.2f;
constexpr int kMaxParticlesPerEffect = 48;

// Appends the live sprites (at most kMaxParticlesPerEffect, the youngest).
void appendParticleSprites(const ParticleEmission& emission, std::vector<ParticleSprite>& out);

}  // namespace engine
