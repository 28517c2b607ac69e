/*
 * Drives the enemies' shared chase, strike and death around the isAction flag: startRunning() sets
 * it, quarry() yields a target only while it is set, and Complete() and Kill() clear it. Strike()
 * is a routine that spans many frames, so it looks at the attempt and the player afresh after its
 * first wait.
 */
#include "hazards/attacker.h"

#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "engine/physics/physics_world.h"
#include "hazards/hazard_rules.h"
#include "hazards/player_controller.h"

void Attacker::onCreate() {
  rb = object().getComponent<engine::Rigidbody>();
  anim = object().getComponentInChildren<engine::Animator>();
}

void Attacker::startRunning() {
  if (anim) anim->crossFade("Run", 0.1f);
  isAction = true;
}

std::optional<engine::Vec3> Attacker::quarry() const {
  if (!isAction) return std::nullopt;
  PlayerController* player = PlayerController::Instance();
  if (!player || player->isDead) return std::nullopt;
  return player->transform().position();
}

void Attacker::runTowards(engine::Vec3 target, float speed) {
  if (!rb) return;
  const float side = target.x < transform().position().x ? -1.0f : 1.0f;
  // The speed is multiplied by the physics step before it becomes a velocity, so it is not in
  // units per second. A target at the same x counts as being to the right.
  rb->setVelocity({side * engine::PhysicsWorld::kStep * speed, rb->velocity().y, 0});
}

engine::Routine Attacker::Strike() {
  if (anim) anim->play("Attack");
  onStrikeBegins();
  co_await engine::WaitSeconds{kStrikeSeconds};
  // This way out skips afterStrike(), so isAction keeps its value.
  if (!gameInAction()) {
    standIdle();
    co_return;
  }
  if (PlayerController* player = PlayerController::Instance()) {
    player->Die();
    if (player->Blood) player->Blood->play();
  }
  co_await engine::WaitSeconds{kRecoverSeconds};
  afterStrike();
}

void Attacker::standIdle() {
  if (anim) anim->play("Idle");
}

void Attacker::Complete() {
  standIdle();
  isAction = false;
}

void Attacker::onContactBegin(const engine::Contact& contact) {
  if (contact.otherObject && killsEnemy(*contact.otherObject, walksOverHelix())) Kill();
}

void Attacker::Kill() {
  isAction = false;
  if (mainEnemy) mainEnemy->setActive(false);
  if (ragdoll) ragdoll->setActive(true);
  if (auto* volume = object().getComponent<engine::Collider>()) volume->setEnabled(false);
  // Contacts are not checked against isAction, so Kill() can run again; the flag keeps the smoke
  // to one play.
  if (!isPlaySmoke) {
    if (Smoke) Smoke->play();
    isPlaySmoke = true;
  }
}
