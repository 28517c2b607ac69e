#pragma once
// A flying bee that homes in on the character once the stroke is released.
//
// It flies straight, re-aiming at the character once a second in all three
// axes, and stings when it comes within 1.5 units of the character's root,
// whatever lies in between (the drawn stroke only stops it physically).
// Anything tagged "Obstacle" that strikes it, except a piece of the stroke,
// kills it: the body vanishes and the bee stops chasing.
//
// Designer data: `mainEnemy` (the visible body), `speed` (velocity in units
// per second is speed x the physics step). The root carries the body (no
// gravity) and the collision volume; the first Animator below the root plays
// "Run", "Attack" and "Idle".
#include "core/hazard_interfaces.h"
#include "engine/assets/fields.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/animator.h"
#include "engine/time/routine.h"

class EnemyBee : public engine::Component, public IAction, public IComplete {
 public:
  static constexpr float kAttackDistance = 1.5f;
  static constexpr float kReaimSeconds = 1;

  engine::Ref<engine::Object> mainEnemy;
  float speed = 0;
  engine::Ref<engine::Animator> anim;  // looked up at creation
  engine::Ref<engine::Rigidbody> rb;   // looked up at creation
  bool isAction = false;
  bool isPlaySmoke = false;
  float timer = 0;  // seconds since the last re-aim

  void fields(engine::Fields& f) override { f("mainEnemy", mainEnemy)("speed", speed); }
  void onCreate() override;
  void onFixedStep() override;
  void onContactBegin(const engine::Contact& contact) override;

  void Action() override;
  void Complete() override;

 private:
  engine::Routine Attack();
  void AimAt(engine::Vec3 target);
  void Kill();
};
