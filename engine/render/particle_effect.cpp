/*
 * Tracks playback by game clock: play() stamps the start and isPlaying() compares against it.
 */
#include "engine/render/particle_effect.h"

#include "engine/assets/fields.h"
#include "engine/scene/world.h"

namespace engine {

void ParticleEffect::play() {
  playing_ = true;
  ++playCount_;
  startTime_ = world().clock().now();
}

bool ParticleEffect::isPlaying() const {
  if (!playing_) return false;
  // Started at 10 with duration 5, it plays at 14.9 but not at 15; playing_ itself stays true.
  return loop || world().clock().now() - startTime_ < duration;
}

void ParticleEffect::onEnable() {
  if (playOnAwake) play();
}

void ParticleEffect::fields(Fields& f) {
  f("playOnAwake", playOnAwake)("duration", duration)("loop", loop)("color", color)("rate", rate);
}

DRAWGUARD_COMPONENT(ParticleEffect)

}  // namespace engine
