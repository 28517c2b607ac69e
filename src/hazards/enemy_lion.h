#pragma once
// A lion that pounces. Held kinematic until the stroke is released, then it
// runs along x towards the character (facing it whenever it is more than 0.1
// units to one side) and attacks when the character is within 2.3 units and
// less than 1.2 units above or below it, whatever lies in between.
//
// Struck by something tagged "Obstacle" (not the stroke) it lies down: it
// plays "Dead", stops, flattens its box volume into a low solid slab and
// switches off its capsule volume. Its root carries the body, one
// BoxCollider and one CapsuleCollider; the root stands at the feet.
//
// Every chasing step logs its velocity, and "attack" when an attack starts
// (debug lines).
#include "core/hazard_interfaces.h"
#include "engine/assets/fields.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/animator.h"
#include "engine/render/particle_effect.h"
#include "engine/time/routine.h"

class EnemyLion : public engine::Component, public IAction, public IComplete {
 public:
  static constexpr float kAttackDistance = 2.3f;
  static constexpr float kAttackHeight = 1.2f;
  static constexpr float kTurnMargin = 0.1f;
  // The box volume of the lying body.
  static constexpr engine::Vec3 kDeadBoxSize{1.26f, 0.31f, 0};
  static constexpr engine::Vec3 kDeadBoxCenter{-0.06f, 0.158f, 0};

  engine::Ref<engine::Object> mainEnemy;      // not used
  engine::Ref<engine::ParticleEffect> Smoke;
  engine::Ref<engine::ParticleEffect> Blood;  // not used
  float speed = 0;
  engine::Ref<engine::Animator> anim;  // looked up at creation
  engine::Ref<engine::Rigidbody> rb;   // looked up at creation
  bool isAction = false;
  bool isPlaySmoke = false;
  bool isDead = false;  // the lion itself was killed

  void fields(engine::Fields& f) override {
    f("mainEnemy", mainEnemy)("Smoke", Smoke)("Blood", Blood)("speed", speed);
  }
  void onCreate() override;
  void onFixedStep() override;
  void onContactBegin(const engine::Contact& contact) override;

  void Action() override;
  void Complete() override;

 private:
  engine::Routine Attack();
  void Kill();
};
