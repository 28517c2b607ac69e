/*
 * Handles a trigger entry in two separate steps, the push and then the bounce with its sound, each
 * with its own tag test.
 */
#include "hazards/helix.h"

#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "hazards/hazard_rules.h"

DRAWGUARD_COMPONENT(Helix)

void Helix::onTriggerBegin(engine::Collider& other) {
  const engine::Object& entering = other.object();
  if (!entering.compareTag("PlaneRay")) {
    const engine::Vec3 toPad = unitDirection(entering.transform.position(), transform().position());
    // A body straight above has toPad (0, -1, 0), so the default force is (0, 500, 0), whatever
    // the distance.
    if (auto* body = entering.getComponent<engine::Rigidbody>()) body->addForce(-toPad * speedForce);
  }
  if (entering.compareTag("Player") || entering.compareTag("Obstacle")) {
    if (animation) animation->play(kBounceClip);
    if (auto* sound = object().getComponent<engine::AudioSource>()) sound->play();
  }
}
