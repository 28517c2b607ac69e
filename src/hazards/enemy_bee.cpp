/*
 * Action() sets the first course, and onFixedStep() then corrects it at intervals and tests for a
 * sting. Velocity is set just in AimAt(), so between corrections the bee does not follow a moving
 * character, and a new speed waits for the next one.
 */
#include "hazards/enemy_bee.h"

#include "engine/physics/physics_world.h"
#include "hazards/hazard_rules.h"
#include "hazards/player_controller.h"

DRAWGUARD_COMPONENT(EnemyBee)

void EnemyBee::Action() {
  startRunning();
  if (PlayerController* player = PlayerController::Instance()) {
    const engine::Vec3 target = player->transform().position();
    faceTowards(transform(), target);
    AimAt(target);
  }
  timer = 0;
}

void EnemyBee::AimAt(engine::Vec3 target) {
  // At the target itself the direction is zero, so the bee halts.
  if (rb) rb->setVelocity(unitDirection(transform().position(), target) * engine::PhysicsWorld::kStep * speed);
}

void EnemyBee::onFixedStep() {
  const std::optional<engine::Vec3> character = quarry();
  if (!character) return;
  const engine::Vec3 target = *character;
  timer += engine::PhysicsWorld::kStep;
  if (timer > kReaimSeconds) {
    AimAt(target);
    timer = 0;
  }
  if (glm::distance(transform().position(), target) < kAttackDistance) startRoutine(Strike());
}
