#include "hazards/enemy_lion.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/contact.h"
#include "engine/physics/physics_world.h"
#include "hazards/hazard_rules.h"
#include "hazards/player_controller.h"

DRAWGUARD_COMPONENT(EnemyLion)

void EnemyLion::onCreate() {
  rb = object().getComponent<engine::Rigidbody>();
  anim = object().getComponentInChildren<engine::Animator>();
}

void EnemyLion::Action() {
  if (anim) anim->crossFade("Run", 0.1f);
  isAction = true;
  if (rb) rb->setKinematic(false);
}

void EnemyLion::onFixedStep() {
  if (!isAction) return;
  PlayerController* player = PlayerController::Instance();
  if (!player || player->isDead) return;
  const engine::Vec3 target = player->transform().position();
  const engine::Vec3 own = transform().position();
  if (std::abs(own.x - target.x) > kTurnMargin) faceTowards(transform(), target);
  if (rb) {
    const float side = target.x < own.x ? -1.0f : 1.0f;
    rb->setVelocity({side * engine::PhysicsWorld::kStep * speed, rb->velocity().y, 0});
    const engine::Vec3 v = rb->velocity();
    world().log().write(engine::LogLevel::Debug, fmt::format("({:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z));
  }
  if (glm::distance(own, target) < kAttackDistance && std::abs(own.y - target.y) < kAttackHeight) {
    world().log().write(engine::LogLevel::Debug, "attack");
    startRoutine(Attack());
  }
}

engine::Routine EnemyLion::Attack() {
  if (anim) anim->play("Attack");
  speed = 40;
  co_await engine::WaitSeconds{0.6};
  if (!gameInAction()) {
    if (!isDead && anim) anim->play("Idle");
    co_return;
  }
  if (PlayerController* player = PlayerController::Instance()) {
    player->Die();
    if (player->Blood) player->Blood->play();
  }
  co_await engine::WaitSeconds{0.4};
  Complete();
}

void EnemyLion::Complete() {
  if (!isDead && anim) anim->play("Idle");
  if (rb) rb->setVelocity({0, 0, 0});
  isAction = false;
  if (rb) rb->setKinematic(true);
}

void EnemyLion::onContactBegin(const engine::Contact& contact) {
  if (contact.otherObject && killsEnemy(*contact.otherObject, false)) Kill();
}

void EnemyLion::Kill() {
  isAction = false;
  if (anim) anim->play("Dead");
  isDead = true;
  if (rb) rb->setVelocity({0, 0, 0});
  if (auto* box = object().getComponent<engine::BoxCollider>()) {
    box->setSize(kDeadBoxSize);
    box->setCenter(kDeadBoxCenter);
  }
  if (auto* capsule = object().getComponent<engine::CapsuleCollider>()) capsule->setEnabled(false);
  if (!isPlaySmoke) {
    if (Smoke) Smoke->play();
    isPlaySmoke = true;
  }
}
