/*
 * Releases a held body, then ends in a single explosion. Action() hands the body to physics, and
 * both contact callbacks lead to Explode(), where exploded_ lets just the first call through.
 * onFrame() can stop the fall after a win.
 */
#include "hazards/bomb.h"

#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/world.h"
#include "hazards/freeze_on_win.h"

DRAWGUARD_COMPONENT(Bomb)

void Bomb::Action() {
  if (auto* body = object().getComponent<engine::Rigidbody>()) {
    // Both settings are needed: a kinematic body would not fall even with gravity on.
    body->setUseGravity(true);
    body->setKinematic(false);
  }
}

void Bomb::onFrame() { freezeOnWin(object().getComponent<engine::Rigidbody>()); }

void Bomb::onContactBegin(const engine::Contact& contact) {
  const engine::Object* other = contact.otherObject;
  if (other && (other->compareTag("Player") || other->compareTag("Enemy"))) Explode();
}

void Bomb::onTriggerBegin(engine::Collider& other) {
  if (other.object().compareTag("Player")) Explode();
}

void Bomb::Explode() {
  if (exploded_) return;
  exploded_ = true;
  if (particleExplosion) {
    // The copy gets no parent, so hiding the bomb below does not hide the blast with it.
    engine::Object* blast = world().instantiate(*particleExplosion);
    blast->transform.setPosition(transform().position());
  }
  object().setActive(false);
}
