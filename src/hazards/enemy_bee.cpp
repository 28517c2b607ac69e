#include "hazards/enemy_bee.h"

#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "engine/physics/physics_world.h"
#include "hazards/hazard_rules.h"
#include "hazards/player_controller.h"

DRAWGUARD_COMPONENT(EnemyBee)

void EnemyBee::onCreate() {
  rb = object().getComponent<engine::Rigidbody>();
  anim = object().getComponentInChildren<engine::Animator>();
}

void EnemyBee::Action() {
  if (anim) anim->crossFade("Run", 0.1f);
  isAction = true;
  if (PlayerController* player = PlayerController::Instance()) {
    const engine::Vec3 target = player->transform().position();
    faceTowards(transform(), target);
    AimAt(target);
  }
  timer = 0;
}

void EnemyBee::AimAt(engine::Vec3 target) {
  if (rb) rb->setVelocity(unitDirection(transform().position(), target) * engine::PhysicsWorld::kStep * speed);
}

void EnemyBee::onFixedStep() {
  if (!isAction) return;
  PlayerController* player = PlayerController::Instance();
  if (!player || player->isDead) return;
  const engine::Vec3 target = player->transform().position();
  timer += engine::PhysicsWorld::kStep;
  if (timer > kReaimSeconds) {
    AimAt(target);
    timer = 0;
  }
  if (glm::distance(transform().position(), target) < kAttackDistance) startRoutine(Attack());
}

engine::Routine EnemyBee::Attack() {
  if (anim) anim->play("Attack");
  speed = 40;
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
  Complete();
}

void EnemyBee::Complete() {
  if (anim) anim->play("Idle");
  isAction = false;
}

void EnemyBee::onContactBegin(const engine::Contact& contact) {
  if (contact.otherObject && killsEnemy(*contact.otherObject, false)) Kill();
}

void EnemyBee::Kill() {
  isAction = false;
  if (mainEnemy) mainEnemy->setActive(false);
  if (auto* volume = object().getComponent<engine::Collider>()) volume->setEnabled(false);
  isPlaySmoke = true;  // a bee has no smoke of its own
}
