#pragma once
// A pond that drips. From Action() until Complete() it lets a raindrop fall
// from `spawnPos` each time more than `timerToSpawn` seconds have gathered
// (the overshoot is dropped), each drop nudged sideways by a small random
// force. Unlike the cloud it does not stop a reused drop's motion.
#include "core/hazard_interfaces.h"
#include "engine/assets/fields.h"
#include "hazards/bullet_rain.h"

class Pond : public engine::Component, public IAction, public IComplete {
 public:
  static constexpr float kMaxNudge = 0.1f;

  engine::Ref<engine::Object> spawnPos;
  engine::Ref<BulletRain> rainTemplate;
  float timerToSpawn = 0;
  float timer = 0;
  bool isAction = false;

  void fields(engine::Fields& f) override {
    f("spawnPos", spawnPos)("rainTemplate", rainTemplate)("timerToSpawn", timerToSpawn);
  }
  void onFrame() override;

  void Action() override { isAction = true; }
  void Complete() override { isAction = false; }

  // A drop from the pool at the spawn point, upright, nudged and shown; null
  // without a template or spawn point.
  BulletRain* SpawnRain();
};
