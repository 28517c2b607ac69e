#pragma once
// A cannon that fires one shot when the stroke is released: a copy of
// `bulletCanon` appears under `bulletPosition` (the muzzle), turned as
// `gunRotation` is, and flies at `bulletSpeed` along its local -x. The muzzle
// flash plays. The barrel, the cannon's first child object, starts as a
// trigger so that the fresh bullet gets out, and turns solid half a second
// later; name it "Canon", as bullets ignore contacts with that name.
#include "core/hazard_interfaces.h"
#include "engine/assets/fields.h"
#include "engine/render/particle_effect.h"
#include "engine/time/routine.h"
#include "hazards/bullet.h"

class Canon : public engine::Component, public IAction {
 public:
  static constexpr double kBarrelClosesAfter = 0.5;

  engine::Ref<engine::Object> bulletPosition;
  engine::Ref<engine::Object> gunRotation;
  engine::Ref<Bullet> bulletCanon;  // template
  engine::Ref<engine::ParticleEffect> particleFire;
  float bulletSpeed = 0;

  void fields(engine::Fields& f) override {
    f("bulletPosition", bulletPosition)("gunRotation", gunRotation)("bulletCanon", bulletCanon)
     ("particleFire", particleFire)("bulletSpeed", bulletSpeed);
  }

  void Action() override;

 private:
  engine::Routine CloseBarrel();
};
