#pragma once
// A rain cloud. From Action() until Complete() it drifts along x at `Speed`
// units per second (towards -x when `isMoveLeft`) and drops a raindrop from
// its own position each time more than `timerToSpawn` seconds have gathered
// since the last one; the time that overshoots is dropped with it. The timer
// keeps its value across a stop.
#include "core/hazard_interfaces.h"
#include "engine/assets/fields.h"
#include "hazards/bullet_rain.h"

class Cloud : public engine::Component, public IAction, public IComplete {
 public:
  engine::Ref<BulletRain> rainTemplate;
  float timerToSpawn = 0, Speed = 0;
  bool isMoveLeft = false;
  float timer = 0;
  bool isAction = false;

  void fields(engine::Fields& f) override {
    f("rainTemplate", rainTemplate)("timerToSpawn", timerToSpawn)("Speed", Speed)("isMoveLeft", isMoveLeft);
  }
  void onFrame() override;

  void Action() override { isAction = true; }
  void Complete() override { isAction = false; }

  // A drop from the pool at `position`, still, upright and shown; null
  // without a template.
  BulletRain* SpawnRain(engine::Vec3 position);
};
