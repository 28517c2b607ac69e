// Keeping the simulation and the scene's transforms in step: static colliders
// and kinematic bodies follow their objects, dynamic bodies are teleported
// when game code moved them and write their placement back after each step.
#include <algorithm>

#include "engine/physics/collider.h"
#include "engine/physics/detail/entries.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {

using detail::BodyEntry;
using detail::ColliderEntry;
using detail::Pose;

void PhysicsWorld::syncStatics() {
  for (ColliderEntry* e : statics_) {
    if (!e->collider || e->queued) continue;
    const Object& o = e->collider->object();
    // One walk to the root gives the world pose and tells whether the
    // object has been moved under a body since it was placed.
    Pose pose = detail::localPose(o);
    bool underBody = bodyByObject_.count(&o) > 0;
    for (const Object* p = o.parent(); p && !underBody; p = p->parent()) {
      underBody = bodyByObject_.count(p) > 0;
      pose = detail::compose(detail::localPose(*p), pose);
    }
    if (underBody || pose.scale != e->pose.scale) {
      queueCollider(*e);
      continue;
    }
    if (const int layer = o.layer(); layer != e->layer) {
      e->layer = layer;
      e->staticHost.layerMask = 1u << (layer & 31);
    }
    if (!pose.samePlacement(e->pose)) {
      e->pose = pose;
      e->staticObject->setWorldTransform(e->placement());
      dynamics_->updateSingleAabb(e->staticObject.get());
      e->staticHost.boxSettled = true;
    }
  }
}

void PhysicsWorld::syncBodyParts(BodyEntry& b) {
  bool moved = false, relayered = false;
  const btTransform toCom = b.comOffset().inverse();
  for (ColliderEntry* e : b.children) {
    if (!e->collider || e->owner != &b || e->childIndex < 0 || e->queued) continue;
    // Run for every part at every step: the fields are compared in place.
    const Object& o = *e->object;
    const Transform& t = o.transform;
    if (o.parent() == b.object && e->seenParent == b.object && t.localPosition == e->seenLocal.position &&
        t.localRotation == e->seenLocal.rotation && t.localScale == e->seenLocal.scale && o.layer() == e->layer)
      continue;
    e->seenParent = o.parent();
    e->seenLocal = detail::localPose(o);
    auto rel = detail::relativePose(o, b, bodyByObject_);
    if (!rel || rel->scale != e->pose.scale) {
      queueCollider(*e);  // moved to another owner, or needs a shape at its new scale
      continue;
    }
    if (const int layer = o.layer(); layer != e->layer) {
      e->layer = layer;
      relayered = true;
    }
    if (!rel->samePlacement(e->pose)) {
      e->pose = *rel;
      if (b.direct) {
        b.needsRebuild = true;
        dirty_ = true;
      } else {
        b.compound->updateChildTransform(e->childIndex, toCom * e->placement(), false);
        moved = true;
      }
    }
  }
  if (moved) b.compound->recalculateLocalAabb();
  if (relayered) refreshHostInfo(b);
}

void PhysicsWorld::syncBodies() {
  for (auto& owned : bodies_) {
    BodyEntry& b = *owned;
    const Pose pose = detail::worldPose(*b.object);
    if (pose.scale != b.scale) {
      b.scale = pose.scale;  // every part needs a shape at the new scale
      for (ColliderEntry* e : b.children)
        if (e->collider && e->owner == &b) queueCollider(*e);
    }
    syncBodyParts(b);

    Pose target = pose;
    if (b.movePosition) target.position = *b.movePosition;
    if (b.moveRotation) target.rotation = *b.moveRotation;
    if (target.samePlacement(b.lastPose)) continue;
    btRigidBody& body = *b.body;
    const btTransform t = detail::toBt(target) * b.comOffset();
    body.setWorldTransform(t);
    if (!b.rb->isKinematic()) {
      // A teleport: no motion in between. A kinematic body instead moves
      // there during the step and pushes what is in the way.
      body.setInterpolationWorldTransform(t);
      body.activate(true);
    }
    dynamics_->updateSingleAabb(&body);
    b.lastPose = target;
  }
}

void PhysicsWorld::writeBack() {
  // Parents first, so that a child body's world placement is set last. The
  // list keeps its storage between steps; one already in order stays as it is.
  std::vector<std::pair<int, BodyEntry*>>& order = writeOrder_;
  order.clear();
  for (auto& b : bodies_) {
    int depth = 0;
    for (const Object* p = b->object->parent(); p; p = p->parent()) ++depth;
    order.emplace_back(depth, b.get());
  }
  const auto shallower = [](const auto& x, const auto& y) { return x.first < y.first; };
  if (!std::is_sorted(order.begin(), order.end(), shallower)) std::stable_sort(order.begin(), order.end(), shallower);
  for (auto& [depth, b] : order) {
    Transform& t = b->object->transform;
    b->unmovedPose.reset();
    if (b->rb->isKinematic()) {
      if (b->movePosition) t.setPosition(*b->movePosition);
      if (b->moveRotation) t.setRotation(*b->moveRotation);
      continue;
    }
    // A sleeping body that nothing moved keeps its transform untouched.
    // Nothing above it moves after this (parents go first), so the pose
    // read here is its pose after the write-back too.
    if (!b->body->isActive()) {
      const Pose now = detail::worldPose(*b->object);
      if (now.samePlacement(b->lastPose)) {
        b->unmovedPose = now;
        continue;
      }
    }
    const Pose simulated = detail::fromBt(b->objectTransform());
    t.setPosition(simulated.position);
    t.setRotation(simulated.rotation);
  }
  for (auto& [depth, b] : order) {
    if (!b->rb->isKinematic() || b->movePosition || b->moveRotation) {
      const Pose now = b->unmovedPose ? *b->unmovedPose : detail::worldPose(*b->object);
      b->lastPose.position = now.position;
      b->lastPose.rotation = now.rotation;
    }
    b->movePosition.reset();
    b->moveRotation.reset();
  }
}

void PhysicsWorld::syncJoints() {
  for (auto& owned : joints_) {
    detail::JointEntry& j = *owned;
    const Joint& joint = *j.joint;
    const Rigidbody* own = joint.object().getComponent<Rigidbody>();
    BodyEntry* a = own ? own->entry_ : nullptr;
    const Rigidbody* other = joint.connectedBody.get();
    BodyEntry* b = other ? other->entry_ : nullptr;
    const bool same = a == j.a && b == j.b && (!a || a->revision == j.aRevision) && (!b || b->revision == j.bRevision);
    if (same && !j.dirty && (j.constraint || !a)) continue;
    destroyConstraint(j);
    j.dirty = false;
    j.a = a;
    j.b = b;
    if (!a || (other && !b) || a == b) continue;  // waits for its bodies
    j.aRevision = a->revision;
    j.bRevision = b ? b->revision : 0;

    // The joint frame: x along the axis, y along the secondary axis, at the anchor.
    Vec3 x = glm::length(joint.axis) > 1e-6f ? glm::normalize(joint.axis) : Vec3(1, 0, 0);
    Vec3 y = joint.secondaryAxis();
    y -= x * glm::dot(x, y);
    if (glm::length(y) < 1e-4f) {
      y = std::abs(x.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
      y = glm::normalize(y - x * glm::dot(x, y));
    } else {
      y = glm::normalize(y);
    }
    const Vec3 z = glm::cross(x, y);
    const btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
    const btVector3 anchor = detail::toBt(joint.anchor * a->scale) - a->com;
    JointFrames frames;
    frames.a = a->body.get();
    frames.b = b ? b->body.get() : nullptr;
    frames.inA = btTransform(basis, anchor);
    const btTransform world = a->body->getWorldTransform() * frames.inA;
    frames.inB = b ? b->body->getWorldTransform().inverse() * world : world;
    j.constraint = joint.makeConstraint(frames);
    if (j.constraint) dynamics_->addConstraint(j.constraint.get(), !joint.enableCollision);
  }
}

}  // namespace engine
