#pragma once
// A runner with a knife. Once the stroke is released it falls under gravity
// and runs along x towards the character, turning to face it every step; it
// stabs when its line of sight is clear and the character is within 1.7
// units. The sight line is a ray from the enemy's position along its facing
// (local +x) against `mask`: it must hit something, and that first hit must
// not be the drawn stroke (layer "DrawObject"). So the stroke both stops it
// and hides the character from it.
//
// It dies like every enemy when something tagged "Obstacle" strikes it
// (except the stroke's pieces), and it also walks over a spring pad named
// "Helix" unharmed. Dying hides `mainEnemy`, shows `ragdoll`, switches off its
// own collision volume and plays `Smoke` once.
//
// The ray starts at the root, inside the enemy's own volume, which a ray does
// not see from within. Keep the root at the middle of the body, so that the
// ray runs level above the ground and meets the character's body.
#include "engine/assets/fields.h"
#include "engine/scene/layer_mask.h"
#include "hazards/attacker.h"

class EnemyKnife : public Attacker {
 public:
  static constexpr float kAttackDistance = 1.7f;

  float speed = 0;
  engine::LayerMask mask;  // what the sight ray can hit

  void fields(engine::Fields& f) override {
    f("mainEnemy", mainEnemy)("ragdoll", ragdoll)("Smoke", Smoke)("Blood", Blood)("speed", speed)("mask", mask);
  }
  void onFixedStep() override;

  void Action() override;

  // The attack condition for a character standing at `target`.
  bool CanStab(engine::Vec3 target);

 private:
  bool walksOverHelix() const override { return true; }
  void afterStrike() override;
};
