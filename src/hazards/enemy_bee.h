#pragma once
// A flying bee that homes in on the character once the stroke is released.
//
// It flies straight, re-aiming at the character once a second in all three
// axes, and stings when it comes within 1.5 units of the character's root,
// whatever lies in between (the drawn stroke only stops it physically). A
// sting sets its speed to 40, which its next re-aim uses. Anything tagged
// "Obstacle" that strikes it, except a piece of the stroke, kills it: the body
// vanishes and the bee stops chasing (it has no ragdoll and no smoke).
//
// Designer data: `mainEnemy` (the visible body), `speed` (velocity in units
// per second is speed x the physics step). The root carries the body (no
// gravity) and the collision volume; the first Animator below the root plays
// "Run", "Attack" and "Idle".
#include "engine/assets/fields.h"
#include "hazards/attacker.h"

class EnemyBee : public Attacker {
 public:
  static constexpr float kAttackDistance = 1.5f;
  static constexpr float kReaimSeconds = 1;
  static constexpr float kStingSpeed = 40;

  float speed = 0;
  float timer = 0;  // seconds since the last re-aim

  void fields(engine::Fields& f) override { f("mainEnemy", mainEnemy)("speed", speed); }
  void onFixedStep() override;

  void Action() override;

 private:
  void onStrikeBegins() override { speed = kStingSpeed; }
  void AimAt(engine::Vec3 target);
};
