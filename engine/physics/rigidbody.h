#pragma once
// A rigid body moved by the physics simulation.
//
// The body is made of every active collider on its object and below it, down
// to the next Rigidbody, joined into one shape. A dynamic body writes its world
// position and rotation back to its object after each step; if game code moves
// the object in between, the body is teleported there. A kinematic body is not
// moved by forces or gravity: it follows its object's transform each step
// (also when a parent moves it) or the targets given to movePosition and
// moveRotation, and still pushes dynamic bodies it meets.
//
// A dynamic body that is disabled (its component or its object switched off)
// and enabled again carries on with the velocity it had when it left, as a
// pooled object handed back unchanged expects; one that never took part in
// the simulation starts at rest. A velocity set while it is out is the one it
// comes back with.
#include <cstdint>
#include <optional>

#include "engine/math/math.h"
#include "engine/scene/component.h"

class btRigidBody;

namespace engine {

namespace detail {
struct BodyEntry;
}

class PhysicsWorld;

enum class ForceMode {
  Force,           // velocity += force * step / mass, once (the force acts for one step)
  Acceleration,    // velocity += acceleration * step
  Impulse,         // velocity += impulse / mass, at once
  VelocityChange,  // velocity += change, at once
};

// The continuous modes sweep a sphere along a fast dynamic body's motion so
// that it cannot pass through thin colliders in one step. Bullet can sweep
// only a body made of a single convex collider that is not turned against the
// body's object; bodies of several parts, and kinematic bodies, are stepped
// discretely in every mode.
enum class CollisionDetectionMode { Discrete, Continuous, ContinuousDynamic, ContinuousSpeculative };

// Bit flags for Rigidbody::constraints.
namespace RigidbodyConstraints {
constexpr int None = 0;
constexpr int FreezePositionX = 2;
constexpr int FreezePositionY = 4;
constexpr int FreezePositionZ = 8;
constexpr int FreezeRotationX = 16;
constexpr int FreezeRotationY = 32;
constexpr int FreezeRotationZ = 64;
constexpr int FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ;
constexpr int FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ;
constexpr int FreezeAll = FreezePosition | FreezeRotation;
}  // namespace RigidbodyConstraints

class Rigidbody : public Component {
 public:
  float mass() const { return mass_; }
  void setMass(float mass);
  bool isKinematic() const { return isKinematic_; }
  void setKinematic(bool kinematic);
  bool useGravity() const { return useGravity_; }
  void setUseGravity(bool use);
  float drag() const { return drag_; }
  void setDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void setAngularDrag(float drag);
  bool freezeRotation() const { return freezeRotation_; }
  void setFreezeRotation(bool freeze);
  int constraints() const { return constraints_; }
  void setConstraints(int flags);
  CollisionDetectionMode collisionDetectionMode() const { return collisionDetection_; }
  void setCollisionDetectionMode(CollisionDetectionMode mode);
  // Off: the body's colliders touch nothing and report nothing.
  bool detectCollisions() const { return detectCollisions_; }
  void setDetectCollisions(bool detect);

  // World velocity of the centre of mass; zero while out of the simulation
  // (a velocity set then is kept for its return).
  Vec3 velocity() const;
  void setVelocity(Vec3 velocity);
  // Radians per second about each world axis.
  Vec3 angularVelocity() const;
  void setAngularVelocity(Vec3 velocity);
  void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void addTorque(Vec3 torque, ForceMode mode = ForceMode::Force);

  bool isSleeping() const;
  void wakeUp();
  void sleep();

  // Where the body will be after the next step; for a kinematic body the
  // motion in between pushes what it meets, for a dynamic one it is a teleport.
  void movePosition(Vec3 position);
  void moveRotation(Quat rotation);
  // The placement of the body's object as the simulation has it.
  Vec3 position() const;
  Quat rotation() const;
  Vec3 worldCenterOfMass() const;

  void fields(Fields& f) override;
  void onEnable() override;
  void onDisable() override;

 private:
  friend class PhysicsWorld;
  btRigidBody* simBody() const;
  void settingsChanged();

  float mass_ = 1;
  bool isKinematic_ = false;
  bool useGravity_ = true;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  bool freezeRotation_ = false;
  int constraints_ = RigidbodyConstraints::None;
  CollisionDetectionMode collisionDetection_ = CollisionDetectionMode::Discrete;
  bool detectCollisions_ = true;
  detail::BodyEntry* entry_ = nullptr;  // set while in the simulation
  // The motion a dynamic body had when it left the simulation, or was given since.
  struct KeptMotion {
    Vec3 velocity;
    Vec3 angularVelocity;
  };
  std::optional<KeptMotion> kept_;
  uint64_t serial_ = 0;
};

}  // namespace engine
