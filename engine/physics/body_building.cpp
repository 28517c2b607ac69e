// Placing colliders into the simulation: as static collision objects or as
// parts of their body's compound shape, and the body settings that follow
// from its parts (centre of mass, inertia, flags).
#include <algorithm>
#include <cmath>

#include "engine/physics/collider.h"
#include "engine/physics/detail/entries.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {

using detail::BodyEntry;
using detail::ColliderEntry;
using detail::Pose;

namespace {

bool nearlyIdentity(const btTransform& t) {
  const btQuaternion q = t.getRotation();
  return t.getOrigin().length2() < 1e-12f && std::abs(std::abs(q.w()) - 1) < 1e-7f;
}

// Bullet's per-second damping factor for a drag that slows v by 1 / (1 + drag * step) each step.
float dampingFor(float drag) {
  if (drag <= 0) return 0;
  const float perStep = 1.0f / (1.0f + drag * PhysicsWorld::kStep);
  return std::clamp(1.0f - std::pow(perStep, 1.0f / PhysicsWorld::kStep), 0.0f, 1.0f);
}

btVector3 shapeCentre(const ColliderEntry& e, const btTransform& t) {
  btVector3 lo, hi;
  e.built.shape->getAabb(t, lo, hi);
  return (lo + hi) * 0.5f;
}

}  // namespace

void PhysicsWorld::rebuildShape(ColliderEntry& e, Vec3 scale, bool dynamicBody) {
  // The shape goes first: a mesh shape reads the triangles until it is gone.
  e.built.shape.reset();
  e.built = {};
  e.collider->buildShape(e.built, scale, dynamicBody);
  if (e.built.shape) e.built.shape->setUserPointer(&e);
  e.builtForDynamic = dynamicBody;
  e.shapeDirty = false;
}

void PhysicsWorld::flush() {
  if (!dirty_) return;
  dirty_ = false;
  std::vector<ColliderEntry*> queue = std::move(queue_);
  queue_.clear();
  for (ColliderEntry* e : queue) {
    e->queued = false;
    if (e->collider) placeCollider(*e);
  }
  for (auto& b : bodies_)
    if (b->dirty()) rebuildBody(*b);
  freeDead();
}

void PhysicsWorld::placeCollider(ColliderEntry& e) {
  detachCollider(e);
  const Collider& c = *e.collider;
  const Object& o = c.object();
  e.layer = o.layer();
  e.trigger = c.isTrigger();
  BodyEntry* owner = resolveOwner(o);
  Pose pose;
  if (owner) {
    owner->scale = detail::worldPose(*owner->object).scale;
    pose = *detail::relativePose(o, *owner, bodyByObject_);
  } else {
    pose = detail::worldPose(o);
  }
  const bool dynamic = owner && !owner->rb->isKinematic();
  if (e.shapeDirty || pose.scale != e.pose.scale || (e.built.dependsOnBody && dynamic != e.builtForDynamic))
    rebuildShape(e, pose.scale, dynamic);
  e.pose = pose;
  e.seenParent = nullptr;
  e.offset = btTransform(btQuaternion::getIdentity(), detail::toBt(c.center() * pose.scale));
  if (!e.built.shape) return;  // no volume yet: placed when it gets one
  if (owner) {
    e.owner = owner;
    owner->arriving.push_back(&e);
  } else {
    addStaticObject(e);
  }
}

void PhysicsWorld::addStaticObject(ColliderEntry& e) {
  e.staticObject = std::make_unique<btCollisionObject>();
  btCollisionObject& obj = *e.staticObject;
  obj.setCollisionShape(e.built.shape.get());
  obj.setWorldTransform(e.placement());
  e.staticHost = detail::Host{};
  e.staticHost.staticCollider = &e;
  e.staticHost.object = &obj;
  e.staticHost.triggerCount = e.trigger ? 1 : 0;
  e.staticHost.solidCount = e.trigger ? 0 : 1;
  e.staticHost.layerMask = 1u << (e.layer & 31);
  obj.setUserPointer(&e.staticHost);
  int flags = btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  if (e.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  obj.setCollisionFlags(flags);
  dynamics_->addCollisionObject(&obj, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  statics_.push_back(&e);
}

void PhysicsWorld::removeStaticObject(ColliderEntry& e) {
  dynamics_->removeCollisionObject(e.staticObject.get());
  e.staticObject.reset();
  std::erase(statics_, &e);
}

void PhysicsWorld::appendParts(BodyEntry& b) {
  for (ColliderEntry* e : b.arriving) {
    if (!e->collider || e->owner != &b) continue;
    e->childIndex = b.compound->getNumChildShapes();
    b.compound->addChildShape(e->placement(), e->built.shape.get());
    b.children.push_back(e);
    (e->trigger ? b.host.triggerCount : b.host.solidCount)++;
    b.host.layerMask |= 1u << (e->layer & 31);
  }
  b.arriving.clear();
  // Parts added in drawing order make a lopsided part tree; a few balancing
  // passes per addition keep it shallow.
  if (btDbvt* tree = b.compound->getDynamicAabbTree()) tree->optimizeIncremental(4);
}

void PhysicsWorld::rebuildBody(BodyEntry& b) {
  const bool dynamic = !b.rb->isKinematic();
  bool full = b.needsRebuild || dynamic != b.builtDynamic;
  // The cheap path, taken by a stroke while it is drawn: parts added to a
  // kinematic compound, whose frame is its object's (no centre of mass to move).
  if (!full && !dynamic && !b.direct && b.com.isZero() && !b.arriving.empty() && !b.children.empty()) {
    appendParts(b);
    applyBodySettings(b);
    b.body->activate(true);
    return;
  }

  std::vector<ColliderEntry*> parts;
  parts.reserve(b.children.size() + b.arriving.size());
  for (ColliderEntry* e : b.children)
    if (e->collider && e->owner == &b && e->childIndex >= 0) parts.push_back(e);
  for (ColliderEntry* e : b.arriving)
    if (e->collider && e->owner == &b) parts.push_back(e);
  full = full || !b.arriving.empty() || parts.size() != b.children.size();

  // A part whose shape depends on the kind of body it is in is remade.
  if (dynamic != b.builtDynamic) {
    std::erase_if(parts, [&](ColliderEntry* e) {
      if (!e->built.dependsOnBody || e->builtForDynamic == dynamic) return false;
      rebuildShape(*e, e->pose.scale, dynamic);
      if (e->built.shape) return false;
      e->owner = nullptr;  // no volume now: out until it changes
      e->childIndex = -1;
      return true;
    });
  }

  // Centre of mass: volume-weighted centre of the solid parts (kinematic
  // bodies keep their object's origin, so that parts can be added cheaply).
  btVector3 com(0, 0, 0);
  if (dynamic) {
    btScalar volume = 0;
    for (ColliderEntry* e : parts) {
      if (e->trigger) continue;
      com += shapeCentre(*e, e->placement()) * e->built.volume;
      volume += e->built.volume;
    }
    com = volume > 0 ? com / volume : btVector3(0, 0, 0);
  }
  const bool comChanged = com != b.com;
  const btTransform toCom = btTransform(btQuaternion::getIdentity(), com).inverse();
  const bool direct = parts.size() == 1 && nearlyIdentity(toCom * parts.front()->placement());
  full = full || comChanged || direct != b.direct;

  if (full) {
    const btTransform objectWorld = b.objectTransform();
    dynamics_->removeRigidBody(b.body.get());
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(parts.size()));
    for (size_t i = 0; i < parts.size(); ++i) {
      parts[i]->childIndex = static_cast<int>(i);
      if (!direct) compound->addChildShape(toCom * parts[i]->placement(), parts[i]->built.shape.get());
    }
    b.body->setCollisionShape(direct ? parts.front()->built.shape.get() : compound.get());
    b.compound = std::move(compound);
    b.direct = direct;
    if (comChanged) {
      b.com = com;
      const btTransform t = objectWorld * b.comOffset();
      b.body->setWorldTransform(t);
      b.body->setInterpolationWorldTransform(t);
      ++b.revision;
    }
    dynamics_->addRigidBody(b.body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  }
  b.children = std::move(parts);
  b.arriving.clear();
  b.needsRebuild = false;
  b.builtDynamic = dynamic;
  refreshHostInfo(b);
  applyBodySettings(b);
  b.body->activate(true);
}

void PhysicsWorld::refreshHostInfo(BodyEntry& b) {
  detail::Host& h = b.host;
  h.triggerCount = h.solidCount = 0;
  h.layerMask = 0;
  for (const ColliderEntry* e : b.children) {
    (e->trigger ? h.triggerCount : h.solidCount)++;
    h.layerMask |= 1u << (e->layer & 31);
  }
}

void PhysicsWorld::applyBodySettings(BodyEntry& b) {
  const Rigidbody& rb = *b.rb;
  btRigidBody& body = *b.body;
  const bool kinematic = rb.isKinematic();
  const bool wasKinematic = body.isKinematicObject();
  b.host.dynamic = !kinematic;
  b.host.detectCollisions = rb.detectCollisions();

  // Mass and inertia about the centre of mass.
  if (kinematic) {
    body.setMassProps(0, btVector3(0, 0, 0));
  } else {
    const float mass = rb.mass();
    btScalar volume = 0;
    for (const ColliderEntry* e : b.children)
      if (!e->trigger && !e->built.concave) volume += e->built.volume;
    btMatrix3x3 inertia(0, 0, 0, 0, 0, 0, 0, 0, 0);
    const btTransform toCom = b.comOffset().inverse();
    for (const ColliderEntry* e : b.children) {
      if (e->trigger || e->built.concave || volume <= 0) continue;
      const btScalar m = mass * e->built.volume / volume;
      const btTransform t = toCom * e->placement();
      btVector3 local;
      e->built.shape->calculateLocalInertia(m, local);
      const btMatrix3x3& r = t.getBasis();
      btMatrix3x3 diag(local.x(), 0, 0, 0, local.y(), 0, 0, 0, local.z());
      inertia += r * diag * r.transpose();
      // Parallel axes: the part's own centre sits d away from the body's.
      const btVector3 d = shapeCentre(*e, t);
      const btScalar dd = d.length2();
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) inertia[i][j] += m * ((i == j ? dd : 0) - d[i] * d[j]);
    }
    btVector3 diagonal(inertia[0][0], inertia[1][1], inertia[2][2]);
    if (volume <= 0) diagonal.setValue(0.1f * mass, 0.1f * mass, 0.1f * mass);  // a ball of radius 0.5
    diagonal.setMax(btVector3(1e-6f, 1e-6f, 1e-6f) * mass);
    body.setMassProps(mass, diagonal);
  }
  body.updateInertiaTensor();

  int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                                           btCollisionObject::CF_NO_CONTACT_RESPONSE);
  flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  if (b.host.solidCount == 0 || !rb.detectCollisions()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  body.setCollisionFlags(flags);
  if (kinematic) {
    body.forceActivationState(DISABLE_DEACTIVATION);
  } else if (body.getActivationState() == DISABLE_DEACTIVATION) {
    body.forceActivationState(ACTIVE_TAG);
    body.activate(true);
  }
  if (kinematic != wasKinematic) {
    // Switching starts from rest; a kinematic body derives its velocity from its moves.
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    body.setInterpolationWorldTransform(body.getWorldTransform());
  }

  body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  body.setGravity(rb.useGravity() && !kinematic ? detail::toBt(gravity_) : btVector3(0, 0, 0));
  body.setDamping(dampingFor(rb.drag()), dampingFor(rb.angularDrag()));

  const int k = rb.constraints();
  using namespace RigidbodyConstraints;
  body.setLinearFactor(btVector3(k & FreezePositionX ? 0 : 1, k & FreezePositionY ? 0 : 1, k & FreezePositionZ ? 0 : 1));
  if (rb.freezeRotation()) body.setAngularFactor(0);
  else
    body.setAngularFactor(
        btVector3(k & FreezeRotationX ? 0 : 1, k & FreezeRotationY ? 0 : 1, k & FreezeRotationZ ? 0 : 1));

  // Continuous detection: sweep a sphere a little smaller than the body's
  // thinnest half-extent whenever it moves farther than that in one step.
  if (rb.collisionDetectionMode() != CollisionDetectionMode::Discrete && !b.children.empty()) {
    btVector3 lo, hi;
    body.getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 half = (hi - lo) * 0.5f;
    const btScalar thinnest = std::max(std::min({half.x(), half.y(), half.z()}), btScalar(1e-3));
    body.setCcdMotionThreshold(thinnest);
    body.setCcdSweptSphereRadius(thinnest * 0.9f);
  } else {
    body.setCcdMotionThreshold(0);
    body.setCcdSweptSphereRadius(0);
  }
}

}  // namespace engine
