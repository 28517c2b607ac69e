#pragma once
// The simulation's records of the scene's physics components. The components
// point at their record while they take part; the PhysicsWorld owns them.
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <btBulletDynamicsCommon.h>

#include "engine/physics/detail/bullet_math.h"

namespace engine {
class Collider;
class Joint;
class Layers;
class Object;
class Rigidbody;
}  // namespace engine

namespace engine::detail {

struct BodyEntry;
struct ColliderEntry;

// A collider's shape and what it needs kept alive.
struct BuiltShape {
  std::vector<std::shared_ptr<const void>> parts; // pieces the shape reads (outlive it)
  std::unique_ptr<btCollisionShape> shape;     // null: no volume (an empty mesh)
  float volume = 0;                            // shares the body's mass out
  bool concave = false;                        // triangle meshes: never part of a dynamic body
  bool dependsOnBody = false;                  // differs between dynamic and other owners
};

// What a Bullet collision object stands for: one static collider or one body.
// Every collision object's user pointer is its Host.
struct Host {
  ColliderEntry* staticCollider = nullptr;
  BodyEntry* body = nullptr;
  bool dynamic = false;            // a non-kinematic body
  bool detectCollisions = true;
  int triggerCount = 0;
  int solidCount = 0;
  uint32_t layerMask = 0;          // one bit per layer of its colliders
  // A static collider whose broadphase box is the one at its current
  // placement, grown by the contact threshold (see SimulationWorld).
  bool boxSettled = false;
  btCollisionObject* object = nullptr;

  bool mixed() const { return triggerCount > 0 && solidCount > 0; }
};

inline Host* hostOf(const btCollisionObject* o) { return o ? static_cast<Host*>(o->getUserPointer()) : nullptr; }

struct ColliderEntry {
  // First, together: what every step reads of every part of a body.
  Collider* collider = nullptr;  // null once the collider has left the simulation
  const Object* object = nullptr;  // the collider's, while it takes part
  BodyEntry* owner = nullptr;      // parts of a body only
  int childIndex = -1;             // in the owner's compound; -1 until added
  int layer = 0;
  bool queued = false;
  // A part right below its body's object is unchanged while its local
  // placement is: checking that is much cheaper than composing the pose.
  const Object* seenParent = nullptr;
  Pose seenLocal;

  const Layers* layers = nullptr;
  uint64_t serial = 0;
  int slot = -1;
  bool trigger = false;
  bool shapeDirty = true;
  bool builtForDynamic = false;
  BuiltShape built;
  // Static: the object's world pose. Part of a body: its pose in the body
  // object's unscaled frame. The scale is the lossy scale the shape was built at.
  Pose pose;
  btTransform offset = btTransform::getIdentity();  // the shape in its object's frame
  // Static colliders only.
  std::unique_ptr<btCollisionObject> staticObject;
  Host staticHost;

  // The shape's placement in its owner's object frame (or the world, when static).
  btTransform placement() const { return toBt(pose) * offset; }
};

inline ColliderEntry* entryOf(const btCollisionShape* s) {
  return s ? static_cast<ColliderEntry*>(s->getUserPointer()) : nullptr;
}

// The collider behind a wrapper: the first shape up the wrapper chain that
// has a record (compound parts and mesh triangles are wrapped below it).
inline ColliderEntry* colliderOf(const btCollisionObjectWrapper* w) {
  for (; w; w = w->m_parent)
    if (ColliderEntry* e = entryOf(w->getCollisionShape())) return e;
  return nullptr;
}

struct BodyEntry {
  Rigidbody* rb = nullptr;
  Object* object = nullptr;
  uint64_t serial = 0;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  std::vector<ColliderEntry*> children;  // compound order (one, unwrapped, when `direct`)
  std::vector<ColliderEntry*> arriving;  // to be added at the next flush
  bool direct = false;       // the single part's shape is the body's shape
  bool needsRebuild = false; // parts left or changed: rebuild the compound from scratch
  bool builtDynamic = false;
  btVector3 com{0, 0, 0};    // centre of mass in the object's unscaled frame
  Vec3 scale{1};             // lossy scale of the object
  Pose lastPose;             // the object's world placement as last synchronised
  std::optional<Pose> unmovedPose;  // writeBack's: the pose of a sleeping body it left alone
  std::optional<Vec3> movePosition;
  std::optional<Quat> moveRotation;
  uint64_t revision = 0;     // changes whenever joint frames must be rebuilt
  Host host;

  bool dirty() const { return needsRebuild || !arriving.empty(); }
  btTransform comOffset() const { return btTransform(btQuaternion::getIdentity(), com); }
  // The object's world placement from the simulated body.
  btTransform objectTransform() const { return body->getWorldTransform() * comOffset().inverse(); }
};

struct JointEntry {
  Joint* joint = nullptr;
  std::unique_ptr<btTypedConstraint> constraint;
  BodyEntry* a = nullptr;
  BodyEntry* b = nullptr;
  uint64_t aRevision = 0;
  uint64_t bRevision = 0;
  bool dirty = true;
};

// The pose of `o` in the unscaled frame of body `b`, composed from local
// placements only; nothing when `o` is not below b or another body is in between.
std::optional<Pose> relativePose(const Object& o, const BodyEntry& b,
                                 const std::unordered_map<const Object*, BodyEntry*>& bodies);

}  // namespace engine::detail

namespace engine {
struct JointFrames {
  btRigidBody* a = nullptr;
  btRigidBody* b = nullptr;  // null: the joint holds `a` to the world
  btTransform inA;           // x = axis, y = secondary axis, origin = anchor
  btTransform inB;           // the same frame in b's space (world space without b)
};
}  // namespace engine
