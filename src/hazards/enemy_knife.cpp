#include "hazards/enemy_knife.h"

#include <limits>

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "hazards/hazard_rules.h"

DRAWGUARD_COMPONENT(EnemyKnife)

void EnemyKnife::Action() {
  startRunning();
  if (rb) rb->setUseGravity(true);
}

void EnemyKnife::onFixedStep() {
  const std::optional<engine::Vec3> character = quarry();
  if (!character) return;
  const engine::Vec3 target = *character;
  faceTowards(transform(), target);
  runTowards(target, speed);
  if (CanStab(target)) startRoutine(Strike());
}

// The distance first: the ray across the whole level is the dearer test.
bool EnemyKnife::CanStab(engine::Vec3 target) {
  if (!(glm::distance(transform().position(), target) < kAttackDistance)) return false;
  auto& physics = world().service<engine::PhysicsWorld>();
  const auto hit = physics.raycast(transform().position(), transform().right(),
                                   std::numeric_limits<float>::infinity(), mask.resolve(world().layers()));
  if (!hit) return false;
  return hit->collider->object().layer() != world().layers().index("DrawObject");
}

// After its own kill the attempt is over, so this ends on "Idle" and keeps
// acting (the dead character stops the chase).
void EnemyKnife::afterStrike() {
  if (gameInAction()) Complete();
  else standIdle();
}
