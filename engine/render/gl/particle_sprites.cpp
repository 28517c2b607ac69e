/*
 * Works out the sprites of one effect from its age alone, with no state kept between calls. The
 * age gives the range of particle numbers that can still be alive, a hash of each number gives
 * that particle its course, and a closed formula places it on the course. With rate 10 and age
 * 2.05 the range is 9 to 20, so twelve sprites are appended.
 */
#include "engine/render/gl/particle_sprites.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

namespace {

// A fixed number in [0, 1) for a particle and a channel.
float unitHash(uint32_t k, uint32_t channel) {
  uint32_t x = k * 0x9E3779B1u ^ (channel + 1) * 0x85EBCA77u;
  x ^= x >> 15;
  x *= 0x2C1B3C6Du;
  x ^= x >> 12;
  x *= 0x297A2D39u;
  x ^= x >> 15;
  // The low 24 bits fit a float exactly, so the quotient stays below 1 even for the largest value.
  return static_cast<float>(x & 0xFFFFFF) / static_cast<float>(0x1000000);
}

constexpr float kGravity = -4.0f;

}  // namespace

void appendParticleSprites(const ParticleEmission& e, std::vector<ParticleSprite>& out) {
  if (e.rate <= 0 || e.age < 0) return;
  const double interval = 1.0 / e.rate;
  // Particles born in (age - lifetime, age], and never after the end of a one-off effect.
  double lastBirth = e.age;
  // With rate 10 and duration 5 the quotient below falls just short of 50, so particle 49 is the
  // last.
  if (!e.loop) lastBirth = std::min(lastBirth, static_cast<double>(e.duration) - 1e-9);
  if (lastBirth < 0) return;
  const long newest = static_cast<long>(std::floor(lastBirth / interval + 1e-9));
  const long oldestAlive = static_cast<long>(std::floor((e.age - kParticleLifetime) / interval)) + 1;
  // Steady high rates are cut from the old end: at rate 100 and age 2.05, particles 158 to 205
  // remain.
  const long first = std::max({0L, oldestAlive, newest - kMaxParticlesPerEffect + 1});
  for (long k = first; k <= newest; ++k) {
    float t = static_cast<float>(e.age - static_cast<double>(k) * interval);
    if (t < 0 && t > -1e-6f) t = 0;  // born this instant, up to rounding
    if (t < 0 || t >= kParticleLifetime) continue;
    const uint32_t id = static_cast<uint32_t>(k);
    const float angle = unitHash(id, 0) * 2 * kPi;
    const float spread = 0.4f + unitHash(id, 1) * 0.8f;
    const Vec3 velocity{std::cos(angle) * spread, 1.2f + unitHash(id, 2) * 1.6f, std::sin(angle) * spread * 0.5f};
    ParticleSprite s;
    s.position = e.origin + velocity * t + Vec3(0, 0.5f * kGravity * t * t, 0);
    const float life = t / kParticleLifetime;
    s.size = 0.14f * (1.0f - 0.5f * life);
    s.color = e.color;
    s.color.a *= 1.0f - life;
    out.push_back(s);
  }
}

}  // namespace engine
