/*
 * Mirrors the scene's colliders, bodies and joints into a Bullet world, steps it and reports new
 * touches. Collider changes are only queued; a body enters Bullet at once with an empty compound
 * and receives its parts at a later flush. prepare() settles that pending work before a step or a
 * query. Components and their entries point at each other through entry_, so leaving the
 * simulation must clear those links before an entry is freed.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>

#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "engine/physics/detail/collision_setups.h"
#include "engine/physics/detail/contact_tracker.h"
#include "engine/physics/detail/entries.h"
#include "engine/physics/detail/filtering_dispatcher.h"
#include "engine/physics/detail/simulation_world.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigidbody.h"

namespace engine {

using detail::BodyEntry;
using detail::ColliderEntry;
using detail::JointEntry;

// The Bullet world keeps raw pointers to the dispatcher, broadphase, solver and configuration, so
// they are made before it. The class declares dynamics_ after them, so it is also destroyed before
// them; keep that order when adding members.
PhysicsWorld::PhysicsWorld(World& world) : world_(world) {
  config_ = detail::takeCollisionSetup();
  tracker_ = std::make_unique<detail::ContactTracker>(world.layers(), slots_);
  dispatcher_ = std::make_unique<detail::FilteringDispatcher>(config_.get(), world.layers(), *tracker_);
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  overlapFilter_ = std::make_unique<detail::OverlapFilter>();
  broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(overlapFilter_.get());
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  dynamics_ = std::make_unique<detail::SimulationWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                        config_.get());
  dynamics_->setGravity(detail::toBt(gravity_));
  hookId_ = world.addHook(Phase::FixedStep, [this](float) { step(); });
}

// Constraints go first because they refer to bodies, and bodies and static objects leave the
// Bullet world before their entries are freed. Clearing entry_ makes a later remove call from a
// surviving component return early instead of following a dangling pointer.
PhysicsWorld::~PhysicsWorld() {
  world_.removeHook(hookId_);
  // Normally every component has left already; unhook any that have not.
  for (auto& j : joints_) {
    destroyConstraint(*j);
    if (j->joint) j->joint->entry_ = nullptr;
  }
  for (auto& b : bodies_) {
    dynamics_->removeRigidBody(b->body.get());
    b->rb->entry_ = nullptr;
  }
  for (ColliderEntry* e : statics_) dynamics_->removeCollisionObject(e->staticObject.get());
  for (auto& e : slots_)
    if (e && e->collider) e->collider->entry_ = nullptr;
  statics_.clear();
  joints_.clear();
  bodies_.clear();
  slots_.clear();
}

void PhysicsWorld::setGravity(Vec3 gravity) {
  gravity_ = gravity;
  // Bullet's setter may write the new gravity into the bodies itself, so each body's own settings
  // are applied again after it.
  dynamics_->setGravity(detail::toBt(gravity));
  for (auto& b : bodies_) applyBodySettings(*b);
}

void PhysicsWorld::step() {
  prepare();
  // With zero substeps allowed, Bullet takes exactly one step of the given length, without
  // accumulating time or interpolating.
  dynamics_->stepSimulation(kStep, 0, kStep);
  // Objects get their new poses before the events go out, so handlers see the scene as it is after
  // the step.
  writeBack();
  deliverEvents();
}

void PhysicsWorld::prepare() {
  flush();
  syncStatics();
  syncBodies();
  flush();  // what the syncs found moved to another owner or rescaled
  // Joints come last because either flush may have rebuilt the bodies they connect.
  syncJoints();
}

// ---------------------------------------------------------------- colliders

void PhysicsWorld::addCollider(Collider& c) {
  // Entries are held by unique_ptr, so their addresses stay valid when slots_ grows; entry_,
  // queue_ and the bodies' lists rely on that. The serial is given once and survives removal: a
  // collider with serial 5 that is disabled and enabled again is still 5, whichever slot it gets.
  if (c.entry_) return;
  int slot;
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    slot = static_cast<int>(slots_.size());
    slots_.emplace_back();
  }
  slots_[slot] = std::make_unique<ColliderEntry>();
  ColliderEntry& e = *slots_[slot];
  if (c.serial_ == 0) c.serial_ = nextSerial_++;
  e.collider = &c;
  e.object = &c.object();
  e.layers = &world_.layers();
  e.serial = c.serial_;
  e.slot = slot;
  c.entry_ = &e;
  queueCollider(e);
}

// The entry is only retired here, since the queue or a body's part list may still point to it. It
// stays in dead_, with a null collider as the mark, until freeDead releases it.
void PhysicsWorld::removeCollider(Collider& c) {
  ColliderEntry* e = c.entry_;
  if (!e) return;
  c.entry_ = nullptr;
  e->collider = nullptr;
  tracker_->forget(e->serial);
  detachCollider(*e);
  dead_.push_back(e);
  dirty_ = true;
}

void PhysicsWorld::colliderChanged(Collider& c) {
  if (!c.entry_) return;
  c.entry_->shapeDirty = true;
  queueCollider(*c.entry_);
}

void PhysicsWorld::queueCollider(ColliderEntry& e) {
  dirty_ = true;
  // The flag keeps an entry in the queue once, so five changes before a flush cost one placement.
  if (e.queued) return;
  e.queued = true;
  queue_.push_back(&e);
}

void PhysicsWorld::detachCollider(ColliderEntry& e) {
  if (e.staticObject) removeStaticObject(e);
  if (e.owner) {
    // The compound still holds the shape: the owner drops it when it rebuilds.
    e.owner->needsRebuild = true;
    e.owner = nullptr;
    e.childIndex = -1;
    dirty_ = true;
  }
}

// Walks from the object itself up to the root, so the nearest body wins. A collider on a wheel
// with its own body belongs to the wheel, not to the car above it.
BodyEntry* PhysicsWorld::resolveOwner(const Object& o) const {
  if (bodyByObject_.empty()) return nullptr;
  for (const Object* p = &o; p; p = p->parent())
    if (auto it = bodyByObject_.find(p); it != bodyByObject_.end()) return it->second;
  return nullptr;
}

// Flushes first so that a queued collider already has its owner. A collider outside the simulation
// is answered from the hierarchy instead.
Rigidbody* PhysicsWorld::bodyOf(const Collider& c) {
  flush();
  if (c.entry_) return c.entry_->owner ? c.entry_->owner->rb : nullptr;
  BodyEntry* b = resolveOwner(c.object());
  return b ? b->rb : nullptr;
}

Bounds PhysicsWorld::boundsOf(const Collider& c) {
  flush();
  const ColliderEntry* e = c.entry_;
  if (!e || !e->built.shape) return {};
  // The pose is read from the object, not from the simulated body, so a move since the last step
  // counts.
  btTransform t = detail::toBt(detail::worldPose(c.object())) * e->offset;
  btVector3 lo, hi;
  e->built.shape->getAabb(t, lo, hi);
  return {detail::toVec(lo), detail::toVec(hi)};
}

// Slots become reusable only here. Resetting the slot destroys the entry, so its slot number is
// taken first.
void PhysicsWorld::freeDead() {
  for (ColliderEntry* e : dead_) {
    freeSlots_.push_back(e->slot);
    slots_[e->slot].reset();
  }
  dead_.clear();
}

// ---------------------------------------------------------------- bodies

void PhysicsWorld::addBody(Rigidbody& rb) {
  if (rb.entry_) return;
  Object& o = rb.object();
  // The ignored body keeps a null entry_ and so behaves as one outside the simulation.
  if (bodyByObject_.count(&o)) {
    world_.log().warning("physics: '" + o.name + "' has two rigid bodies; the second is ignored");
    return;
  }
  if (rb.serial_ == 0) rb.serial_ = nextSerial_++;
  auto owned = std::make_unique<BodyEntry>();
  BodyEntry& b = *owned;
  b.rb = &rb;
  b.object = &o;
  b.serial = rb.serial_;
  b.compound = std::make_unique<btCompoundShape>();
  b.lastPose = detail::worldPose(o);
  b.scale = b.lastPose.scale;
  btRigidBody::btRigidBodyConstructionInfo info(rb.mass(), nullptr, b.compound.get(), btVector3(1, 1, 1));
  b.body = std::make_unique<btRigidBody>(info);
  const btTransform start = detail::toBt(b.lastPose);
  b.body->setWorldTransform(start);
  // Bullet derives a kinematic body's velocity from the change against this transform. Left at
  // identity, it would turn the starting position into a huge first movement.
  b.body->setInterpolationWorldTransform(start);
  // Sleep about as readily as a scene of props expects (Bullet's default is far eagerer).
  b.body->setSleepingThresholds(0.1f, 0.1f);
  b.host.body = &b;
  b.host.object = b.body.get();
  b.body->setUserPointer(&b.host);
  b.builtDynamic = !rb.isKinematic();
  applyBodySettings(b);
  // The group and mask are given explicitly because Bullet's defaults would keep kinematic bodies
  // from pairing with static objects, and triggers need those pairs.
  dynamics_->addRigidBody(b.body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  bodyByObject_[&o] = &b;
  rb.entry_ = &b;
  bodies_.push_back(std::move(owned));

  // Colliders already placed below it (down to the next body) now belong to it.
  std::vector<Object*> stack{&o};
  while (!stack.empty()) {
    Object* cur = stack.back();
    stack.pop_back();
    // A nested body keeps its own colliders, so the walk does not go below it.
    if (cur != &o && bodyByObject_.count(cur)) continue;
    for (auto& comp : cur->components())
      if (auto* c = dynamic_cast<Collider*>(comp.get()); c && c->entry_) queueCollider(*c->entry_);
    for (Object* child : cur->children()) stack.push_back(child);
  }
  dirty_ = true;
}

void PhysicsWorld::removeBody(Rigidbody& rb) {
  BodyEntry* b = rb.entry_;
  if (!b) return;
  rb.entry_ = nullptr;
  // A constraint must leave while both of its bodies still exist. Both ends are cleared, and the
  // dirty mark asks for the joint to be resolved again.
  for (auto& j : joints_)
    if (j->a == b || j->b == b) {
      destroyConstraint(*j);
      j->a = j->b = nullptr;
      j->dirty = true;
    }
  // Covers parts in place and parts still waiting to be added. A collider that has since moved to
  // another body is left alone; the others are queued to find a new owner.
  for (auto* list : {&b->children, &b->arriving})
    for (ColliderEntry* e : *list)
      if (e->owner == b) {
        e->owner = nullptr;
        e->childIndex = -1;
        if (e->collider) queueCollider(*e);
      }
  dynamics_->removeRigidBody(b->body.get());
  if (auto it = bodyByObject_.find(b->object); it != bodyByObject_.end() && it->second == b)
    bodyByObject_.erase(it);
  // This frees the entry, so b must not be used after it.
  std::erase_if(bodies_, [b](const std::unique_ptr<BodyEntry>& p) { return p.get() == b; });
  dirty_ = true;
}

void PhysicsWorld::bodySettingsChanged(Rigidbody& rb) {
  BodyEntry* b = rb.entry_;
  if (!b) return;
  applyBodySettings(*b);
  // The two flags are opposites, so equal values mean the kind has changed: a body built dynamic
  // (true) that is now kinematic (true) needs a rebuild.
  if (rb.isKinematic() == b->builtDynamic) {
    b->needsRebuild = true;  // a new centre of mass, and shapes that depend on the kind of body
    dirty_ = true;
  }
}

// ---------------------------------------------------------------- joints

void PhysicsWorld::addJoint(Joint& j) {
  if (j.entry_) return;
  auto e = std::make_unique<JointEntry>();
  e->joint = &j;
  j.entry_ = e.get();
  joints_.push_back(std::move(e));
}

void PhysicsWorld::removeJoint(Joint& j) {
  JointEntry* e = j.entry_;
  if (!e) return;
  j.entry_ = nullptr;
  // The constraint has to leave the Bullet world before the entry that owns it is freed.
  destroyConstraint(*e);
  std::erase_if(joints_, [e](const std::unique_ptr<JointEntry>& p) { return p.get() == e; });
}

void PhysicsWorld::jointChanged(Joint& j) {
  if (j.entry_) j.entry_->dirty = true;
}

void PhysicsWorld::destroyConstraint(JointEntry& j) {
  if (!j.constraint) return;
  dynamics_->removeConstraint(j.constraint.get());
  j.constraint.reset();
}

// ---------------------------------------------------------------- events

namespace {

void deliverSide(const detail::BegunTouch& t, const detail::TouchSide& self, const detail::TouchSide& other,
                 bool flipped) {
  Collider* me = self.collider.get();
  if (!me || !other.collider) return;
  Object& mine = me->object();
  // Handlers may add or destroy components, so the receivers are collected as Refs before the
  // first call rather than walking the live lists.
  std::vector<Ref<Component>> receivers;
  for (auto& c : mine.components()) receivers.emplace_back(c.get());
  if (Rigidbody* rb = self.body.get(); rb && &rb->object() != &mine)
    for (auto& c : rb->object().components()) receivers.emplace_back(c.get());

  Contact contact;
  if (!t.trigger) {
    // The touch is recorded from the first side's view. The other side gets it negated: a normal
    // of (0, 1, 0) arrives there as (0, -1, 0).
    const float sign = flipped ? -1.0f : 1.0f;
    contact.thisCollider = me;
    contact.otherCollider = other.collider.get();
    contact.otherObject = &contact.otherCollider->object();
    contact.otherRigidbody = other.body.get();
    contact.points = t.points;
    for (ContactPoint& p : contact.points) p.normal *= sign;
    contact.normal = t.normal * sign;
    contact.relativeVelocity = t.relativeVelocity * sign;
  }
  for (auto& r : receivers) {
    Component* c = r.get();
    Collider* them = other.collider.get();
    // Checked again for each receiver, because an earlier handler may have destroyed either side
    // or deactivated the object.
    if (!c || !them || !c->object().activeInHierarchy()) continue;
    if (t.trigger) c->onTriggerBegin(*them);
    else c->onContactBegin(contact);
  }
}

}  // namespace

void PhysicsWorld::deliverEvents() {
  for (const detail::BegunTouch& t : tracker_->finishStep()) {
    deliverSide(t, t.a, t.b, false);
    deliverSide(t, t.b, t.a, true);
  }
}

}  // namespace engine
