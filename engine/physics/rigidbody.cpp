/*
 * Stores a body's settings and passes motion calls to its Bullet body. Setters save the value
 * first and then let the PhysicsWorld apply it, so they also work while the component is disabled.
 * The Bullet body is reachable only while entry_ is set, which addBody and removeBody control.
 * Without it, velocities of a non-kinematic body are kept for the next enable, moves go straight
 * to the transform, and forces are dropped.
 */
#include "engine/physics/rigidbody.h"

#include <algorithm>

#include "engine/assets/fields.h"
#include "engine/physics/detail/entries.h"
#include "engine/physics/physics_world.h"

namespace engine {

using detail::toBt;
using detail::toVec;

btRigidBody* Rigidbody::simBody() const { return entry_ ? entry_->body.get() : nullptr; }

void Rigidbody::settingsChanged() {
  if (entry_) world().service<PhysicsWorld>().bodySettingsChanged(*this);
}

void Rigidbody::setMass(float mass) {
  // Bullet treats zero mass as immovable, and addForce divides by the mass, so it is kept above
  // zero.
  mass_ = std::max(mass, 1e-7f);
  settingsChanged();
}

void Rigidbody::setKinematic(bool kinematic) {
  if (isKinematic_ == kinematic) return;
  isKinematic_ = kinematic;
  settingsChanged();
}

void Rigidbody::setUseGravity(bool use) {
  if (useGravity_ == use) return;
  useGravity_ = use;
  settingsChanged();
  // A sleeping body is not integrated, so without this it would hang in the air after gravity is
  // switched on. Setting the same value again returns earlier and wakes nothing.
  wakeUp();
}

void Rigidbody::setDrag(float drag) {
  // A negative drag would speed the body up, so it is cut to zero.
  drag_ = std::max(drag, 0.0f);
  settingsChanged();
}

void Rigidbody::setAngularDrag(float drag) {
  angularDrag_ = std::max(drag, 0.0f);
  settingsChanged();
}

void Rigidbody::setFreezeRotation(bool freeze) {
  freezeRotation_ = freeze;
  settingsChanged();
}

void Rigidbody::setConstraints(int flags) {
  constraints_ = flags;
  settingsChanged();
}

void Rigidbody::setCollisionDetectionMode(CollisionDetectionMode mode) {
  collisionDetection_ = mode;
  settingsChanged();
}

void Rigidbody::setDetectCollisions(bool detect) {
  detectCollisions_ = detect;
  settingsChanged();
}

Vec3 Rigidbody::velocity() const {
  btRigidBody* b = simBody();
  return b ? toVec(b->getLinearVelocity()) : Vec3(0);
}

void Rigidbody::setVelocity(Vec3 v) {
  if (btRigidBody* b = simBody()) {
    // The linear factor scales each axis, so a locked one stays still: (1, 2, 3) with a factor of
    // (1, 0, 1) sets (1, 0, 3).
    b->setLinearVelocity(toBt(v) * b->getLinearFactor());
    b->activate(true);
  } else if (!isKinematic_) {
    // Remembered until onEnable applies it; velocity() still returns zero meanwhile.
    if (!kept_) kept_.emplace();
    kept_->velocity = v;
  }
}

Vec3 Rigidbody::angularVelocity() const {
  btRigidBody* b = simBody();
  return b ? toVec(b->getAngularVelocity()) : Vec3(0);
}

void Rigidbody::setAngularVelocity(Vec3 v) {
  if (btRigidBody* b = simBody()) {
    b->setAngularVelocity(toBt(v) * b->getAngularFactor());
    b->activate(true);
  } else if (!isKinematic_) {
    if (!kept_) kept_.emplace();
    kept_->angularVelocity = v;
  }
}

void Rigidbody::addForce(Vec3 force, ForceMode mode) {
  btRigidBody* b = simBody();
  if (!b || isKinematic_) return;
  const btVector3 f = toBt(force);
  // Force and Acceleration act over the next step, while Impulse and VelocityChange show in
  // velocity() at once. With mass 2, an Impulse of 4 adds 2 to the speed and a VelocityChange of 4
  // adds 4. Acceleration is multiplied by the mass so that Bullet's division by it cancels out.
  switch (mode) {
    // Forces are integrated over the next step and then cleared.
    case ForceMode::Force: b->applyCentralForce(f); break;
    case ForceMode::Acceleration: b->applyCentralForce(f * mass_); break;
    case ForceMode::Impulse:
      b->setLinearVelocity(b->getLinearVelocity() + f / mass_ * b->getLinearFactor());
      break;
    case ForceMode::VelocityChange:
      b->setLinearVelocity(b->getLinearVelocity() + f * b->getLinearFactor());
      break;
  }
  b->activate(true);
}

void Rigidbody::addTorque(Vec3 torque, ForceMode mode) {
  btRigidBody* b = simBody();
  if (!b || isKinematic_) return;
  const btVector3 t = toBt(torque);
  switch (mode) {
    case ForceMode::Force: b->applyTorque(t); break;
    case ForceMode::Acceleration:
      // Applied at once as one fixed step's worth, which avoids needing the inertia: 10 over 0.02
      // s adds 0.2. It therefore equals a steady acceleration only when called once per fixed
      // step.
      b->setAngularVelocity(b->getAngularVelocity() + t * PhysicsWorld::kStep * b->getAngularFactor());
      break;
    case ForceMode::Impulse: b->applyTorqueImpulse(t); break;
    case ForceMode::VelocityChange:
      b->setAngularVelocity(b->getAngularVelocity() + t * b->getAngularFactor());
      break;
  }
  b->activate(true);
}

bool Rigidbody::isSleeping() const {
  btRigidBody* b = simBody();
  return b && !b->isActive();
}

void Rigidbody::wakeUp() {
  if (btRigidBody* b = simBody()) b->activate(true);
}

void Rigidbody::sleep() {
  btRigidBody* b = simBody();
  if (!b || isKinematic_) return;
  // The velocities are cleared so that the body does not resume its old motion when something
  // wakes it.
  b->setLinearVelocity(btVector3(0, 0, 0));
  b->setAngularVelocity(btVector3(0, 0, 0));
  b->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::movePosition(Vec3 position) {
  // In the simulation the target is only stored in the entry, and a later call replaces one not
  // yet used. Outside it the object moves immediately.
  if (entry_) entry_->movePosition = position;
  else transform().setPosition(position);
}

void Rigidbody::moveRotation(Quat rotation) {
  if (entry_) entry_->moveRotation = rotation;
  else transform().setRotation(rotation);
}

Vec3 Rigidbody::position() const {
  // While simulated, the pose comes from the entry and not from the transform.
  if (!entry_) return transform().position();
  return toVec(entry_->objectTransform().getOrigin());
}

Quat Rigidbody::rotation() const {
  if (!entry_) return transform().rotation();
  return detail::toQuat(entry_->objectTransform().getRotation());
}

Vec3 Rigidbody::worldCenterOfMass() const {
  btRigidBody* b = simBody();
  return b ? toVec(b->getCenterOfMassPosition()) : transform().position();
}

void Rigidbody::fields(Fields& f) {
  f("mass", mass_)("isKinematic", isKinematic_)("useGravity", useGravity_)("drag", drag_)
   ("angularDrag", angularDrag_)("freezeRotation", freezeRotation_)("constraints", constraints_)
   ("collisionDetectionMode", collisionDetection_)("detectCollisions", detectCollisions_);
}

void Rigidbody::onEnable() {
  // The body has to be added first, or setVelocity would store the motion again instead of
  // applying it. If addBody ignored this body, entry_ is still null and the kept motion is dropped
  // below.
  world().service<PhysicsWorld>().addBody(*this);
  if (kept_ && entry_ && !isKinematic_) {
    const KeptMotion motion = *kept_;
    setVelocity(motion.velocity);
    setAngularVelocity(motion.angularVelocity);
  }
  kept_.reset();
}

void Rigidbody::onDisable() {
  // Must run before removeBody clears entry_, after which both velocities would read as zero.
  if (entry_ && !isKinematic_) kept_ = KeptMotion{velocity(), angularVelocity()};
  if (auto* physics = world().findService<PhysicsWorld>()) physics->removeBody(*this);
}

DRAWGUARD_COMPONENT(Rigidbody)

}  // namespace engine
