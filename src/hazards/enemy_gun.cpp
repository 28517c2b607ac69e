/*
 * Action() starts the animation and the delayed Shoot() routine, which wakes the bullet; from
 * there the bullet drives itself. Complete() picks the closing animation.
 */
#include "hazards/enemy_gun.h"

#include "hazards/bullet.h"
#include "hazards/player_controller.h"

DRAWGUARD_COMPONENT(EnemyGun)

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
  // With no character in the scene this falls back to "Idle".
  if (anim) anim->play(player && player->isDead ? "Cheer" : "Idle");
  isAction = false;
}
