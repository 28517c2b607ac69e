/*
 * Keeps the state that collision volumes share and links each one to the PhysicsWorld. Enabling
 * adds the collider there and disabling removes it; while entry_ is null, changed values are
 * merely stored and bounds are empty.
 */
#include "engine/physics/collider.h"

#include "engine/physics/physics_world.h"

namespace engine {

namespace {
const PhysicMaterial kDefaultMaterial{};
}

void Collider::setTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  shapeChanged();
}

void Collider::setCenter(Vec3 center) {
  if (center_ == center) return;
  center_ = center;
  shapeChanged();
}

void Collider::setSharedMaterial(std::shared_ptr<PhysicMaterial> material) {
  sharedMaterial_ = std::move(material);
  ownMaterial_.reset();
}

PhysicMaterial& Collider::material() {
  if (!ownMaterial_) {
    // Copies the shared material as it is now; later edits to the shared one no longer reach this
    // collider.
    ownMaterial_ = std::make_shared<PhysicMaterial>(sharedMaterial_ ? *sharedMaterial_ : kDefaultMaterial);
    ownMaterial_->name += " (Instance)";
  }
  return *ownMaterial_;
}

const PhysicMaterial& Collider::effectiveMaterial() const {
  if (ownMaterial_) return *ownMaterial_;
  return sharedMaterial_ ? *sharedMaterial_ : kDefaultMaterial;
}

Bounds Collider::bounds() const {
  if (!entry_) return {};
  return world().service<PhysicsWorld>().boundsOf(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
  // Gives up only when the object is inactive and the collider has no entry either.
  if (!object().activeInHierarchy() && !entry_) return nullptr;
  return world().service<PhysicsWorld>().bodyOf(*this);
}

void Collider::fields(Fields& f) {
  if (f.reading()) {
    f("isTrigger", isTrigger_)("center", center_)("material", sharedMaterial_);
    // An own copy left in place would hide the material just read.
    ownMaterial_.reset();
  } else {
    // A copy carries the material this collider actually uses.
    std::shared_ptr<PhysicMaterial> used = ownMaterial_ ? ownMaterial_ : sharedMaterial_;
    f("isTrigger", isTrigger_)("center", center_)("material", used);
  }
}

void Collider::onEnable() { world().service<PhysicsWorld>().addCollider(*this); }

void Collider::onDisable() {
  // Without a PhysicsWorld to be found there is nothing to leave.
  if (auto* physics = world().findService<PhysicsWorld>()) physics->removeCollider(*this);
}

void Collider::shapeChanged() {
  if (entry_) world().service<PhysicsWorld>().colliderChanged(*this);
}

}  // namespace engine
