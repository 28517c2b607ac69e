#pragma once
// A standing shooter. On Action() it plays "Shoot" and, 0.1 seconds later,
// shows its `bullet` (a hidden child carrying a Bullet) and gives it
// `bulletSpeed`; the bullet then flies along its own local -x by itself.
// It fires once per level and never moves. On Complete() it cheers if the
// character is dead, else stands idle. Struck by something tagged "Obstacle"
// (not the stroke) it dies like the knife man: body hidden, ragdoll shown,
// own volume off, smoke once.
#include "core/hazard_interfaces.h"
#include "engine/assets/fields.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/animator.h"
#include "engine/render/particle_effect.h"
#include "engine/time/routine.h"

class EnemyGun : public engine::Component, public IAction, public IComplete {
 public:
  engine::Ref<engine::Object> mainEnemy;
  engine::Ref<engine::Object> ragdoll;
  engine::Ref<engine::Object> bullet;  // hidden child with a Bullet
  engine::Ref<engine::ParticleEffect> Smoke;
  engine::Ref<engine::ParticleEffect> Blood;  // not used
  float bulletSpeed = 0;
  engine::Ref<engine::Animator> anim;  // looked up at creation
  engine::Ref<engine::Rigidbody> rb;   // looked up at creation
  bool isAction = false;
  bool isPlaySmoke = false;

  void fields(engine::Fields& f) override {
    f("mainEnemy", mainEnemy)("ragdoll", ragdoll)("bullet", bullet)("Smoke", Smoke)("Blood", Blood)
     ("bulletSpeed", bulletSpeed);
  }
  void onCreate() override;
  void onContactBegin(const engine::Contact& contact) override;

  void Action() override;
  void Complete() override;

 private:
  engine::Routine Shoot();
  void Kill();
};
