#include "engine/physics/joint.h"

#include <algorithm>

#include "engine/physics/detail/entries.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {

namespace {
// Without a connected body the joint holds on to Bullet's fixed body at the
// world origin, whose frame is then the joint's frame in world space.
btRigidBody& other(const JointFrames& frames) {
  return frames.b ? *frames.b : btTypedConstraint::getFixedBody();
}
}  // namespace

void Joint::rebuild() {
  if (entry_) world().service<PhysicsWorld>().jointChanged(*this);
}

Vec3 Joint::secondaryAxis() const { return Vec3(0); }

void Joint::fields(Fields& f) {
  f("connectedBody", connectedBody)("anchor", anchor)("axis", axis)("enableCollision", enableCollision);
}

void Joint::onEnable() { world().service<PhysicsWorld>().addJoint(*this); }

void Joint::onDisable() {
  if (auto* physics = world().findService<PhysicsWorld>()) physics->removeJoint(*this);
}

// ---------------------------------------------------------------- hinge

void HingeJoint::fields(Fields& f) {
  Joint::fields(f);
  f("useLimits", useLimits)("limits", limits);
}

std::unique_ptr<btTypedConstraint> HingeJoint::makeConstraint(const JointFrames& frames) const {
  // Bullet turns a hinge about the z axis of its frames; ours turn about x.
  const btMatrix3x3 xToZ(0, 0, 1, 0, 1, 0, -1, 0, 0);
  btTransform inA = frames.inA, inB = frames.inB;
  inA.setBasis(inA.getBasis() * xToZ);
  inB.setBasis(inB.getBasis() * xToZ);
  auto hinge = std::make_unique<btHingeConstraint>(*frames.a, other(frames), inA, inB);
  if (useLimits) hinge->setLimit(std::min(limits.min, limits.max) * kDeg2Rad, std::max(limits.min, limits.max) * kDeg2Rad);
  return hinge;
}

// ---------------------------------------------------------------- character

void CharacterJoint::fields(Fields& f) {
  Joint::fields(f);
  f("swingAxis", swingAxis)("lowTwistLimit", lowTwistLimit)("highTwistLimit", highTwistLimit)
   ("swing1Limit", swing1Limit)("swing2Limit", swing2Limit);
}

std::unique_ptr<btTypedConstraint> CharacterJoint::makeConstraint(const JointFrames& frames) const {
  auto cone = std::make_unique<btConeTwistConstraint>(*frames.a, other(frames), frames.inA, frames.inB);
  // Bullet's twist is symmetric about x; its first swing span is about z and
  // its second about y (our swing axis).
  const float twist = std::max(std::abs(lowTwistLimit), std::abs(highTwistLimit));
  cone->setLimit(std::abs(swing2Limit) * kDeg2Rad, std::abs(swing1Limit) * kDeg2Rad, twist * kDeg2Rad);
  return cone;
}

// ---------------------------------------------------------------- fixed

std::unique_ptr<btTypedConstraint> FixedJoint::makeConstraint(const JointFrames& frames) const {
  return std::make_unique<btFixedConstraint>(*frames.a, other(frames), frames.inA, frames.inB);
}

DRAWGUARD_COMPONENT(HingeJoint)
DRAWGUARD_COMPONENT(CharacterJoint)
DRAWGUARD_COMPONENT(FixedJoint)

}  // namespace engine
