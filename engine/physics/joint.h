#pragma once
// Joints tie the body on their own object to `connectedBody` (or to a fixed
// point in the world when it is null), as ragdoll bones are tied together.
//
// `anchor` is a point in the joint object's own space and `axis` a direction
// there. The connected side is anchored where that point is when the joint
// is built, that is when both bodies are first in the simulation. The two
// bodies do not collide with each other unless enableCollision is set.
#include <memory>

#include "engine/assets/fields.h"
#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

class btTypedConstraint;

namespace engine {

namespace detail {
struct JointEntry;
}

class Rigidbody;

// Placement of a joint's frame: the joint's own body, the connected body (null
// for the world) and the frame of the joint in each body's local space.
struct JointFrames;

class Joint : public Component {
 public:
  Ref<Rigidbody> connectedBody;
  Vec3 anchor{0};
  Vec3 axis{1, 0, 0};
  bool enableCollision = false;

  // Call after changing a field at run time so that the joint is rebuilt.
  void rebuild();

  void fields(Fields& f) override;
  void onEnable() override;
  void onDisable() override;

 private:
  friend class PhysicsWorld;
  // The secondary axis of the joint's frame (besides `axis`); any one
  // perpendicular to it when the joint has none of its own.
  virtual Vec3 secondaryAxis() const;
  virtual std::unique_ptr<btTypedConstraint> makeConstraint(const JointFrames& frames) const = 0;

  detail::JointEntry* entry_ = nullptr;
};

// Turns about `axis` through `anchor`, optionally within [limits.min, limits.max] degrees.
class HingeJoint : public Joint {
 public:
  struct Limits {
    float min = 0;
    float max = 0;
    void fields(Fields& f) { f("min", min)("max", max); }
  };
  bool useLimits = false;
  Limits limits;

  void fields(Fields& f) override;

 private:
  std::unique_ptr<btTypedConstraint> makeConstraint(const JointFrames& frames) const override;
};

// A ball joint with a twist about `axis` (degrees, lowTwistLimit..highTwistLimit)
// and a swing cone: swing1Limit about `swingAxis`, swing2Limit about the third axis.
class CharacterJoint : public Joint {
 public:
  Vec3 swingAxis{0, 1, 0};
  float lowTwistLimit = -20;
  float highTwistLimit = 70;
  float swing1Limit = 40;
  float swing2Limit = 40;

  void fields(Fields& f) override;

 private:
  Vec3 secondaryAxis() const override { return swingAxis; }
  std::unique_ptr<btTypedConstraint> makeConstraint(const JointFrames& frames) const override;
};

// Holds the two bodies in the placement they had when the joint was built.
class FixedJoint : public Joint {
 private:
  std::unique_ptr<btTypedConstraint> makeConstraint(const JointFrames& frames) const override;
};

}  // namespace engine
