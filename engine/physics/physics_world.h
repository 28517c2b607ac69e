#pragma once
// The rigid-body simulation of a World, on Bullet: world.service<PhysicsWorld>().
//
// Each fixed step (0.02 s, after every component's onFixedStep) it brings the
// simulation up to date with the scene, steps once, writes dynamic bodies back
// to their objects and then delivers the contact and trigger events that began
// in that step. Everything is single-threaded with a fixed step, so the same
// inputs give the same results.
//
// Events. Contact-begin: two solid colliders start touching and at least one
// belongs to a dynamic (non-kinematic) body. Trigger-begin: a trigger and any
// collider start overlapping and at least one of them belongs to a body. Pairs
// are tracked per collider (each part of a compound body is its own collider),
// and each beginning is delivered once, after the step, to the components of
// the collider's object and of its body's object (when that is another one),
// on both sides, ordered by the colliders' creation; components of an active
// object hear them even while disabled, so that they can enable themselves.
// Colliders whose layers do not collide (world.layers()) never touch and
// report nothing.
//
// Queries see the scene as it is when they are called; they ignore the layer
// collision matrix and take a mask of layers instead. A ray that starts
// inside a convex collider does not hit it.
//
// Known limit: a body that has both trigger and solid parts keeps its
// trigger parts from pushing by dropping their contact points each step; if
// such a part overlaps another body and both bodies fall asleep, the pair
// begins again when they wake.
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/math/math.h"
#include "engine/physics/detail/collision_setups.h"
#include "engine/scene/world.h"

class btDefaultCollisionConfiguration;
class btBroadphaseInterface;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;
class btCollisionObject;
class btCollisionShape;
class btTransform;
class btVector3;

namespace engine {

namespace detail {
struct BodyEntry;
struct ColliderEntry;
struct JointEntry;
struct Pose;
class ContactTracker;
class FilteringDispatcher;
struct OverlapFilter;
}  // namespace detail

class Collider;
class Joint;
class Rigidbody;
struct Bounds;

constexpr uint32_t kAllLayers = 0xffffffffu;

struct RaycastHit {
  Vec3 point{0};
  Vec3 normal{0};
  float distance = 0;
  Collider* collider = nullptr;
};

class PhysicsWorld : public Service {
 public:
  static constexpr float kStep = Clock::kFixedStep;

  explicit PhysicsWorld(World& world);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  Vec3 gravity() const { return gravity_; }
  void setGravity(Vec3 gravity);

  // One physics step; the world's fixed-step hook calls it.
  void step();
  // The Bullet world underneath, for a benchmark that steps the same bodies
  // in a bare world of its own (it must not change this one).
  const btDiscreteDynamicsWorld& bulletWorld() const { return *dynamics_; }

  // ---- queries (triggers included unless told otherwise)
  // The nearest hit along the ray on a layer of the mask, within maxDistance.
  std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction,
                                    float maxDistance = std::numeric_limits<float>::infinity(),
                                    uint32_t layerMask = kAllLayers, bool includeTriggers = true);
  // Every hit, nearest first.
  std::vector<RaycastHit> raycastAll(Vec3 origin, Vec3 direction,
                                     float maxDistance = std::numeric_limits<float>::infinity(),
                                     uint32_t layerMask = kAllLayers, bool includeTriggers = true);
  // Whether any collider on the mask lies on the segment from a to b.
  bool linecast(Vec3 a, Vec3 b, uint32_t layerMask = kAllLayers, bool includeTriggers = true);
  // The first one met from a towards b.
  std::optional<RaycastHit> linecastHit(Vec3 a, Vec3 b, uint32_t layerMask = kAllLayers,
                                        bool includeTriggers = true);
  // Colliders on the mask that overlap the sphere, in creation order.
  std::vector<Collider*> overlapSphere(Vec3 center, float radius, uint32_t layerMask = kAllLayers,
                                       bool includeTriggers = true);

  // ---- used by the physics components
  void addCollider(Collider& c);
  void removeCollider(Collider& c);
  void colliderChanged(Collider& c);
  Bounds boundsOf(const Collider& c);
  Rigidbody* bodyOf(const Collider& c);
  void addBody(Rigidbody& rb);
  void removeBody(Rigidbody& rb);
  void bodySettingsChanged(Rigidbody& rb);
  void addJoint(Joint& j);
  void removeJoint(Joint& j);
  void jointChanged(Joint& j);

 private:
  // Scene -> simulation, in order: place new or changed colliders, rebuild
  // the bodies whose parts changed, follow moved transforms, build joints.
  void prepare();
  void flush();
  void placeCollider(detail::ColliderEntry& e);
  void rebuildShape(detail::ColliderEntry& e, Vec3 scale, bool dynamicBody);
  void detachCollider(detail::ColliderEntry& e);
  void queueCollider(detail::ColliderEntry& e);
  detail::BodyEntry* resolveOwner(const Object& o) const;
  void rebuildBody(detail::BodyEntry& b);
  void appendParts(detail::BodyEntry& b);
  void applyBodySettings(detail::BodyEntry& b);
  void refreshHostInfo(detail::BodyEntry& b);
  void syncStatics();
  void syncBodies();
  void syncBodyParts(detail::BodyEntry& b);
  void syncJoints();
  void destroyConstraint(detail::JointEntry& j);
  void writeBack();
  void deliverEvents();
  void freeDead();
  void addStaticObject(detail::ColliderEntry& e);
  void removeStaticObject(detail::ColliderEntry& e);

  // ---- queries
  void castRay(Vec3 from, Vec3 to, uint32_t mask, bool triggers, bool all, std::vector<RaycastHit>& out);
  void rayAgainstLeaf(const btVector3& from, const btVector3& to, detail::ColliderEntry& e,
                      const btTransform& leafWorld, uint32_t mask, bool triggers,
                      std::vector<RaycastHit>& out);

  World& world_;
  detail::CollisionSetup config_;  // first: it goes last, once the pools are empty
  std::unique_ptr<detail::ContactTracker> tracker_;
  std::unique_ptr<detail::FilteringDispatcher> dispatcher_;
  std::unique_ptr<detail::OverlapFilter> overlapFilter_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;
  int hookId_ = 0;
  Vec3 gravity_{0, -9.81f, 0};
  uint64_t nextSerial_ = 1;

  // Colliders by slot (a contact point names its two colliders by slot).
  std::vector<std::unique_ptr<detail::ColliderEntry>> slots_;
  std::vector<int> freeSlots_;
  std::vector<detail::ColliderEntry*> statics_;  // placed static colliders
  std::vector<detail::ColliderEntry*> queue_;    // colliders to place again
  std::vector<detail::ColliderEntry*> dead_;     // left the simulation, freed at the next flush
  std::vector<std::unique_ptr<detail::BodyEntry>> bodies_;
  std::unordered_map<const Object*, detail::BodyEntry*> bodyByObject_;
  std::vector<std::unique_ptr<detail::JointEntry>> joints_;
  std::vector<std::pair<int, detail::BodyEntry*>> writeOrder_;  // writeBack's, kept for its storage
  bool dirty_ = false;  // something waits for flush()
};

}  // namespace engine
