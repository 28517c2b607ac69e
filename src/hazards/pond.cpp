/*
 * Gathers frame time while switched on and, past the interval, takes a raindrop from the pool, so
 * at most one falls per frame.
 */
#include "hazards/pond.h"

#include "core/object_pooling.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/random.h"

DRAWGUARD_COMPONENT(Pond)

void Pond::onFrame() {
  if (!isAction) return;
  timer += world().clock().deltaTime();
  if (timer > timerToSpawn) {
    timer = 0;
    SpawnRain();
  }
}

BulletRain* Pond::SpawnRain() {
  if (!rainTemplate || !spawnPos) return nullptr;
  BulletRain* drop = ObjectPooling::CreatePooling(rainTemplate.get());
  if (!drop) return nullptr;
  drop->transform().setPosition(spawnPos->transform.position());
  drop->transform().setRotation(engine::identityQuat());
  if (auto* body = drop->object().getComponent<engine::Rigidbody>()) {
    const float nudge = world().service<engine::Random>().range(-kMaxNudge, kMaxNudge);
    body->addForce({nudge, 0, 0});
  }
  // Shown last, so a reused drop does not appear at its old place first.
  drop->object().setActive(true);
  return drop;
}
