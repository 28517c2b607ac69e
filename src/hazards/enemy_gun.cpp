#include "hazards/enemy_gun.h"

#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "hazards/bullet.h"
#include "hazards/hazard_rules.h"
#include "hazards/player_controller.h"

DRAWGUARD_COMPONENT(EnemyGun)

void EnemyGun::onCreate() {
  rb = object().getComponent<engine::Rigidbody>();
  anim = object().getComponentInChildren<engine::Animator>();
}

void EnemyGun::Action() {
  if (anim) anim->play("Shoot");
  startRoutine(Shoot());
}

engine::Routine EnemyGun::Shoot() {
  co_await engine::WaitSeconds{0.1};
  isAction = true;
  if (!bullet) co_return;
  bullet->setActive(true);
  if (auto* shot = bullet->getComponent<Bullet>()) shot->speed = bulletSpeed;
}

void EnemyGun::Complete() {
  PlayerController* player = PlayerController::Instance();
  if (anim) anim->play(player && player->isDead ? "Cheer" : "Idle");
  isAction = false;
}

void EnemyGun::onContactBegin(const engine::Contact& contact) {
  if (contact.otherObject && killsEnemy(*contact.otherObject, false)) Kill();
}

void EnemyGun::Kill() {
  isAction = false;
  if (mainEnemy) mainEnemy->setActive(false);
  if (ragdoll) ragdoll->setActive(true);
  if (auto* volume = object().getComponent<engine::Collider>()) volume->setEnabled(false);
  if (!isPlaySmoke) {
    if (Smoke) Smoke->play();
    isPlaySmoke = true;
  }
}
