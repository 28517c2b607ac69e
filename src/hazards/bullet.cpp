/*
 * Flies by having its velocity rewritten each physics step until isCollision is set; from then on
 * physics alone moves it. Both contact callbacks set that flag.
 */
#include "hazards/bullet.h"

#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "engine/scene/world.h"
#include "hazards/freeze_on_win.h"

DRAWGUARD_COMPONENT(Bullet)

void Bullet::onFixedStep() {
  // Overwriting the velocity keeps gravity from building up and cancels any deflection before the
  // bullet is spent.
  if (!isCollision && rb) rb->setVelocity(-transform().right() * speed);
}

void Bullet::onFrame() { freezeOnWin(rb.get()); }

void Bullet::onContactBegin(const engine::Contact& contact) {
  if (contact.otherObject && contact.otherObject->name == kLauncherName) return;
  isCollision = true;
  if (auto* body = object().getComponent<engine::Rigidbody>()) body->setUseGravity(true);
}

void Bullet::onTriggerBegin(engine::Collider& other) {
  if (!other.object().compareTag("Player")) return;
  isCollision = true;
  if (auto* body = object().getComponent<engine::Rigidbody>()) {
    // Destruction waits for the end of the frame, so the bullet is stopped here first.
    body->setVelocity({0, 0, 0});
    body->setUseGravity(true);
  }
  world().destroy(&object());
}
