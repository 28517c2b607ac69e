#include "hazards/enemy_knife.h"

#include <limits>

#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "engine/physics/physics_world.h"
#include "hazards/hazard_rules.h"
#include "hazards/player_controller.h"

DRAWGUARD_COMPONENT(EnemyKnife)

void EnemyKnife::onCreate() {
  rb = object().getComponent<engine::Rigidbody>();
  anim = object().getComponentInChildren<engine::Animator>();
}

void EnemyKnife::Action() {
  if (anim) anim->crossFade("Run", 0.1f);
  isAction = true;
  if (rb) rb->setUseGravity(true);
}

void EnemyKnife::onFixedStep() {
  if (!isAction) return;
  PlayerController* player = PlayerController::Instance();
  if (!player || player->isDead) return;
  const engine::Vec3 target = player->transform().position();
  faceTowards(transform(), target);
  if (rb) {
    const float side = target.x < transform().position().x ? -1.0f : 1.0f;
    rb->setVelocity({side * engine::PhysicsWorld::kStep * speed, rb->velocity().y, 0});
  }
  if (CanStab(target)) startRoutine(Attack());
}

bool EnemyKnife::CanStab(engine::Vec3 target) {
  auto& physics = world().service<engine::PhysicsWorld>();
  const auto hit = physics.raycast(transform().position(), transform().right(),
                                   std::numeric_limits<float>::infinity(), mask.resolve(world().layers()));
  if (!hit) return false;
  if (hit->collider->object().layer() == world().layers().index("DrawObject")) return false;
  return glm::distance(transform().position(), target) < kAttackDistance;
}

engine::Routine EnemyKnife::Attack() {
  if (anim) anim->play("Attack");
  co_await engine::WaitSeconds{0.6};
  if (!gameInAction()) {
    if (anim) anim->play("Idle");
    co_return;
  }
  if (PlayerController* player = PlayerController::Instance()) {
    player->Die();
    if (player->Blood) player->Blood->play();
  }
  co_await engine::WaitSeconds{0.4};
  // After its own kill the attempt is over, so this ends on "Idle".
  if (gameInAction()) Complete();
  else if (anim) anim->play("Idle");
}

void EnemyKnife::Complete() {
  if (anim) anim->play("Idle");
  isAction = false;
}

void EnemyKnife::onContactBegin(const engine::Contact& contact) {
  if (contact.otherObject && killsEnemy(*contact.otherObject, true)) Kill();
}

void EnemyKnife::Kill() {
  isAction = false;
  if (mainEnemy) mainEnemy->setActive(false);
  if (ragdoll) ragdoll->setActive(true);
  if (auto* volume = object().getComponent<engine::Collider>()) volume->setEnabled(false);
  if (!isPlaySmoke) {
    if (Smoke) Smoke->play();
    isPlaySmoke = true;
  }
}
