#pragma once
// A lion that pounces. Held kinematic until the stroke is released, then it
// runs along x towards the character (facing it whenever it is more than 0.1
// units to one side) and attacks when the character is within 2.3 units and
// less than 1.2 units above or below it, whatever lies in between. Once it
// attacks it runs at speed 40.
//
// Struck by something tagged "Obstacle" (not the stroke) it lies down: it
// plays "Dead", stops, flattens its box volume into a low solid slab and
// switches off its capsule volume. Its root carries the body, one
// BoxCollider and one CapsuleCollider; the root stands at the feet.
//
// Every chasing step logs its velocity, and "attack" when an attack starts
// (debug lines).
#include "engine/assets/fields.h"
#include "hazards/attacker.h"

class EnemyLion : public Attacker {
 public:
  static constexpr float kAttackDistance = 2.3f;
  static constexpr float kAttackHeight = 1.2f;
  static constexpr float kTurnMargin = 0.1f;
  static constexpr float kPounceSpeed = 40;
  // The box volume of the lying body.
  static constexpr engine::Vec3 kDeadBoxSize{1.26f, 0.31f, 0};
  static constexpr engine::Vec3 kDeadBoxCenter{-0.06f, 0.158f, 0};

  // `mainEnemy` is not used: the lion shows its death by animation.
  float speed = 0;
  bool isDead = false;  // the lion itself was killed

  void fields(engine::Fields& f) override {
    f("mainEnemy", mainEnemy)("Smoke", Smoke)("Blood", Blood)("speed", speed);
  }
  void onFixedStep() override;

  void Action() override;
  // Stands idle unless dead, stops and turns kinematic again.
  void Complete() override;

 private:
  void Kill() override;
  void onStrikeBegins() override { speed = kPounceSpeed; }
  void standIdle() override;
};
