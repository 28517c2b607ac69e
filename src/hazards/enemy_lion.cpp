/*
 * Switches its body between kinematic and dynamic around a chase run from onFixedStep(). Action()
 * frees the body and Complete() holds it again, while Kill() leaves it dynamic. isDead, set in
 * Kill(), keeps a later Complete() from replacing the death pose.
 */
#include "hazards/enemy_lion.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/scene/world.h"
#include "hazards/hazard_rules.h"

DRAWGUARD_COMPONENT(EnemyLion)

void EnemyLion::Action() {
  startRunning();
  if (rb) rb->setKinematic(false);
}

void EnemyLion::onFixedStep() {
  const std::optional<engine::Vec3> character = quarry();
  if (!character) return;
  const engine::Vec3 target = *character;
  const engine::Vec3 own = transform().position();
  // Nearly above or below the character the lion keeps its facing, instead of flipping at each
  // small crossing.
  if (std::abs(own.x - target.x) > kTurnMargin) faceTowards(transform(), target);
  if (rb) {
    runTowards(target, speed);
    const engine::Vec3 v = rb->velocity();
    world().log().write(engine::LogLevel::Debug, fmt::format("({:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z));
  }
  // The height test matters on its own: a character 1.3 straight above is within 2.3 but is not
  // attacked.
  if (glm::distance(own, target) < kAttackDistance && std::abs(own.y - target.y) < kAttackHeight) {
    world().log().write(engine::LogLevel::Debug, "attack");
    startRoutine(Strike());
  }
}

void EnemyLion::standIdle() {
  if (!isDead) Attacker::standIdle();
}

void EnemyLion::Complete() {
  standIdle();
  if (rb) rb->setVelocity({0, 0, 0});
  isAction = false;
  if (rb) rb->setKinematic(true);
}

void EnemyLion::Kill() {
  isAction = false;
  if (anim) anim->play("Dead");
  isDead = true;
  if (rb) rb->setVelocity({0, 0, 0});
  if (auto* box = object().getComponent<engine::BoxCollider>()) {
    // Centre 0.158 and height 0.31 make the slab span 0.003 to 0.313 above the root, in local
    // units.
    box->setSize(kDeadBoxSize);
    box->setCenter(kDeadBoxCenter);
  }
  if (auto* capsule = object().getComponent<engine::CapsuleCollider>()) capsule->setEnabled(false);
  if (!isPlaySmoke) {
    if (Smoke) Smoke->play();
    isPlaySmoke = true;
  }
}
