/*
 * While isAction is set, each frame moves the cloud, then adds to the timer, so a drop starts from
 * the new position. SpawnRain() resets a pooled drop before showing it.
 */
#include "hazards/cloud.h"

#include "core/object_pooling.h"
#include "engine/physics/rigidbody.h"

DRAWGUARD_COMPONENT(Cloud)

void Cloud::onFrame() {
  if (!isAction) return;
  const float dt = world().clock().deltaTime();
  engine::Vec3 p = transform().position();
  p.x += (isMoveLeft ? -Speed : Speed) * dt;
  transform().setPosition(p);
  timer += dt;
  // At most one drop per frame: with a limit of 0.5 and frames of 0.2, it falls at 0.6.
  if (timer > timerToSpawn) {
    timer = 0;
    SpawnRain(transform().position());
  }
}

BulletRain* Cloud::SpawnRain(engine::Vec3 position) {
  if (!rainTemplate) return nullptr;
  BulletRain* drop = ObjectPooling::CreatePooling(rainTemplate.get());
  if (!drop) return nullptr;
  drop->transform().setPosition(position);
  if (auto* body = drop->object().getComponent<engine::Rigidbody>()) body->setVelocity({0, 0, 0});
  drop->transform().setRotation(engine::identityQuat());
  // Shown last, so a reused drop never appears at its old place.
  drop->object().setActive(true);
  return drop;
}
