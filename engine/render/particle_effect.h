#pragma once
// A particle effect as data: whether it is playing and how often it was
// started. A drawing backend may emit particles from it; nothing here does.
// It plays when enabled if playOnAwake is set, and stops when disabled.
// Without loop it stops by itself `duration` seconds of game time after play().
#include "engine/math/math.h"
#include "engine/scene/component.h"

namespace engine {

class ParticleEffect : public Component {
 public:
  bool playOnAwake = true;
  float duration = 5;  // seconds
  bool loop = true;
  Color color;
  float rate = 10;  // particles a second

  // Starts (or restarts) the effect; counts every call.
  void play();
  void stop() { playing_ = false; }
  bool isPlaying() const;
  int playCount() const { return playCount_; }
  // Game time of the last play().
  double startTime() const { return startTime_; }

  void onEnable() override;
  void onDisable() override { stop(); }
  void fields(Fields& f) override;

 private:
  bool playing_ = false;
  int playCount_ = 0;
  double startTime_ = 0;
};

}  // namespace engine
