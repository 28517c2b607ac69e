/*
 * Turns one direction setting into both the particle effect's rotation, set at start, and the push
 * given to a body on entry, so what is seen matches what is felt.
 */
#include "hazards/wind.h"

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

DRAWGUARD_COMPONENT(Wind)

void Wind::onStart() {
  const engine::Quat rotation = SetDirParticleWind();
  const auto& parts = object().children();
  // A zone with fewer than two children has no effect to turn.
  if (parts.size() > 1) parts[1]->transform.setRotation(rotation);
}

engine::Quat Wind::SetDirParticleWind() {
  switch (dirForce) {
    case DirectionForce::Top: q = engine::fromEuler({0, 0, 90}); break;
    case DirectionForce::Down: q = engine::fromEuler({0, 0, -90}); break;
    // Turned about y, not z, so the effect faces -x without being upside down.
    case DirectionForce::Left: q = engine::fromEuler({0, 180, 0}); break;
    case DirectionForce::Right: q = engine::fromEuler({0, 0, 0}); break;
  }
  return q;
}

void Wind::onTriggerBegin(engine::Collider& other) {
  // A value outside the four gives no push.
  switch (dirForce) {
    case DirectionForce::Top: RigidAddForce(other, 0, force, 0); break;
    case DirectionForce::Down: RigidAddForce(other, 0, -force, 0); break;
    case DirectionForce::Left: RigidAddForce(other, -force, 0, 0); break;
    case DirectionForce::Right: RigidAddForce(other, force, 0, 0); break;
  }
}

void Wind::RigidAddForce(engine::Collider& other, float dirX, float dirY, float dirZ) {
  if (auto* body = other.object().getComponent<engine::Rigidbody>()) body->addForce({dirX, dirY, dirZ});
}
