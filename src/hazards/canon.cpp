/*
 * Action() makes the shot, plays the flash and starts the CloseBarrel() timer. The three are
 * independent, so the barrel closes even when there was no template to fire.
 */
#include "hazards/canon.h"

#include "engine/physics/collider.h"
#include "engine/scene/world.h"

DRAWGUARD_COMPONENT(Canon)

void Canon::Action() {
  if (bulletCanon && bulletPosition) {
    // Without gunRotation the shot is unrotated and flies towards world -x.
    const engine::Quat aim = gunRotation ? gunRotation->transform.rotation() : engine::identityQuat();
    engine::Object* shot = world().instantiate(bulletCanon->object(), bulletPosition->transform.position(), aim,
                                               bulletPosition.get());
    if (auto* b = shot->getComponent<Bullet>()) b->speed = bulletSpeed;
  }
  if (particleFire) particleFire->play();
  startRoutine(CloseBarrel());
}

engine::Routine Canon::CloseBarrel() {
  co_await engine::WaitSeconds{kBarrelClosesAfter};
  // Fetched after the wait, so the list is current.
  const auto& parts = object().children();
  if (parts.empty()) co_return;
  if (auto* barrel = parts.front()->getComponent<engine::Collider>()) barrel->setTrigger(false);
}
