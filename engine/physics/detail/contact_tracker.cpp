/*
 * Turns the contact points of a physics step into pairs of colliders and reports the pairs that
 * have just begun to touch. collect() names both colliders of a point, gathers points by pair
 * through note() and touchFor(), and removes those that must not push. finishStep() then rebuilds
 * touching_, the sorted pairs that the next step compares against. Each step needs collect()
 * before finishStep(): without it no pair is gathered, so all of them would end.
 */
#include "engine/physics/detail/contact_tracker.h"

#include <algorithm>
#include <bit>
#include <limits>

#include "engine/physics/collider.h"
#include "engine/physics/detail/entries.h"
#include "engine/physics/detail/filtering_dispatcher.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/layers.h"

namespace engine::detail {

namespace {

bool hasBody(const ColliderEntry& e) { return e.owner != nullptr; }
bool respondsToContacts(const btCollisionObject& o) { return o.hasContactResponse(); }

Vec3 velocityAt(const btCollisionObject* o, const btVector3& point) {
  const btRigidBody* body = btRigidBody::upcast(o);
  if (!body) return Vec3(0);
  // Bullet takes the point as an offset from the centre of mass, in world axes.
  return toVec(body->getVelocityInLocalPoint(point - body->getCenterOfMassPosition()));
}

// The part of a compound nearest to a world point, for the rare point that
// was not named when it was made (Bullet's continuous-collision contacts).
ColliderEntry* nearestPart(const BodyEntry& b, const btVector3& point) {
  ColliderEntry* best = nullptr;
  btScalar bestDistance = std::numeric_limits<btScalar>::max();
  const btTransform& world = b.body->getWorldTransform();
  for (ColliderEntry* e : b.children) {
    if (!e->built.shape) continue;
    btTransform t = b.direct ? world : world * b.compound->getChildTransform(e->childIndex);
    btVector3 lo, hi;
    e->built.shape->getAabb(t, lo, hi);
    // Clamping the point into the part's box gives the box's nearest point. A point inside has
    // distance 0, and the strict comparison below keeps the first such part.
    btVector3 clamped = point;
    clamped.setMax(lo);
    clamped.setMin(hi);
    btScalar d = (clamped - point).length2();
    if (d < bestDistance) {
      bestDistance = d;
      best = e;
    }
  }
  return best;
}

}  // namespace

ContactTracker::ContactTracker(const Layers& layers, const std::vector<std::unique_ptr<ColliderEntry>>& slots)
    : layers_(layers), slots_(slots) {}

ColliderEntry* ContactTracker::sideEntry(const btManifoldPoint& p, int side, const Host& host) const {
  // The tag on side 0 vouches for the indexes of both sides.
  if (p.m_partId0 == kTaggedPart) {
    int slot = side == 0 ? p.m_index0 : p.m_index1;
    if (slot >= 0 && slot < static_cast<int>(slots_.size())) {
      ColliderEntry* e = slots_[slot].get();
      // A slot may have been reused since the point was made; trust it only
      // when it still belongs to the same collision object.
      if (e && (e->owner ? &e->owner->host : &e->staticHost) == &host) return e;
    }
  }
  if (host.staticCollider) return host.staticCollider;
  if (!host.body) return nullptr;
  if (host.body->children.size() == 1) return host.body->children.front();
  return nearestPart(*host.body, side == 0 ? p.getPositionWorldOnA() : p.getPositionWorldOnB());
}

void ContactTracker::collect(btDispatcher& dispatcher) {
  clearStep();
  // A collider that left since the last step ended its pairs, even if it is back.
  if (!forgotten_.empty()) {
    std::sort(forgotten_.begin(), forgotten_.end());
    const auto gone = [&](uint64_t serial) { return std::binary_search(forgotten_.begin(), forgotten_.end(), serial); };
    // Erasing keeps the order of touching_, which touchFor() relies on for its binary search.
    std::erase_if(touching_, [&](const Key& k) { return gone(k.lo) || gone(k.hi); });
    forgotten_.clear();
  }
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    if (m->getNumContacts() == 0) continue;
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    const Host* h0 = hostOf(o0);
    const Host* h1 = hostOf(o1);
    if (!h0 || !h1) continue;
    // Runs backwards because removeContactPoint() moves the last point into the freed place; that
    // one has then been handled already.
    for (int j = m->getNumContacts() - 1; j >= 0; --j) {
      const btManifoldPoint& p = m->getContactPoint(j);
      ColliderEntry* e0 = sideEntry(p, 0, *h0);
      ColliderEntry* e1 = sideEntry(p, 1, *h1);
      if (!e0 || !e1 || !e0->collider || !e1->collider) continue;
      if (!layers_.collides(e0->layer, e1->layer)) {
        m->removeContactPoint(j);
        continue;
      }
      if (e0->trigger || e1->trigger) {
        // Noted before any removal, since p refers into the manifold. Two static colliders make no
        // trigger pair.
        if (hasBody(*e0) || hasBody(*e1)) note(e0, e1, true, p, o0, o1);
        // A trigger part of a body that also has solid parts would push.
        if ((e0->trigger && respondsToContacts(*o0)) || (e1->trigger && respondsToContacts(*o1)))
          m->removeContactPoint(j);
        continue;
      }
      if (h0->dynamic || h1->dynamic) note(e0, e1, false, p, o0, o1);
    }
  }
}

namespace {

size_t hashOf(uint64_t lo, uint64_t hi, bool trigger) {
  uint64_t h = lo * 0x9E3779B97F4A7C15ull;
  h ^= hi + 0x632BE59BD9B4E019ull + (h << 6) + (h >> 2);
  return static_cast<size_t>(h ^ (trigger ? 1u : 0u));
}

}  // namespace

void ContactTracker::clearStep() {
  for (size_t i = 0; i < used_; ++i) touches_[i].points.clear();  // keeps their storage
  used_ = 0;
  std::fill(index_.begin(), index_.end(), -1);
}

// Finds this step's record of a pair or starts one. The reference holds only until the next call,
// because touches_ may grow. last_ can be left over from an earlier step, so it is checked against
// used_.
ContactTracker::Touch& ContactTracker::touchFor(const Key& key) {
  // The points of one manifold mostly join the same pair.
  if (last_ < used_ && touches_[last_].key == key) return touches_[last_];
  // At most half full, so that a probe ends soon.
  if (2 * (used_ + 1) > index_.size()) {
    // The first pair makes 64 places; the 33rd needs more than half of them, so 4 * 33 = 132
    // rounds up to 256.
    index_.assign(std::bit_ceil(std::max<size_t>(64, 4 * (used_ + 1))), -1);  // a power of two
    for (size_t i = 0; i < used_; ++i) {
      size_t at = hashOf(touches_[i].key.lo, touches_[i].key.hi, touches_[i].key.trigger) & (index_.size() - 1);
      while (index_[at] >= 0) at = (at + 1) & (index_.size() - 1);
      index_[at] = static_cast<int>(i);
    }
  }
  const size_t mask = index_.size() - 1;
  size_t at = hashOf(key.lo, key.hi, key.trigger) & mask;
  for (; index_[at] >= 0; at = (at + 1) & mask) {
    last_ = static_cast<size_t>(index_[at]);
    if (touches_[last_].key == key) return touches_[last_];
  }
  // Records beyond used_ are left from earlier steps and used again, so the fields are reset
  // below; clearStep() has already emptied their points.
  if (used_ == touches_.size()) touches_.emplace_back();
  index_[at] = static_cast<int>(used_);
  last_ = used_;
  Touch& t = touches_[used_++];
  t.key = key;
  t.lo = t.hi = nullptr;
  t.touching = std::binary_search(touching_.begin(), touching_.end(), key);
  t.begins = false;
  t.deepest = 1e30f;
  t.normal = Vec3(0);
  t.relativeVelocity = Vec3(0);
  return t;
}

void ContactTracker::note(ColliderEntry* e0, ColliderEntry* e1, bool trigger, const btManifoldPoint& p,
                          const btCollisionObject* o0, const btCollisionObject* o1) {
  // The older collider becomes lo, so serials 7 and 3 give the key (3, 7) in whichever order
  // Bullet names them.
  const bool swap = e1->serial < e0->serial;
  Touch& t = touchFor({swap ? e1->serial : e0->serial, swap ? e0->serial : e1->serial, trigger});
  if (!t.lo) {
    t.lo = swap ? e1 : e0;
    t.hi = swap ? e0 : e1;
  }
  const float distance = p.getDistance();
  // A gap of 0.008 does not begin a pair but 0.004 does; after that, 0.008 is enough to keep it.
  if (distance <= kBeginDistance) t.begins = true;
  if (t.touching) return;  // already touching: the details are not needed
  // Bullet's normal points from body 1 towards body 0.
  const btVector3 mid = (p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f;
  Vec3 normal = toVec(p.m_normalWorldOnB);
  if (swap) normal = -normal;
  // Points past kMaxPoints are not listed but can still be the deepest, so the pair's normal may
  // belong to an unlisted point.
  if (static_cast<int>(t.points.size()) < kMaxPoints) t.points.push_back({toVec(mid), normal, distance});
  if (distance < t.deepest) {
    t.deepest = distance;
    t.normal = normal;
    const Vec3 v0 = velocityAt(o0, mid);
    const Vec3 v1 = velocityAt(o1, mid);
    // Velocity of hi relative to lo; after a swap, e0 is hi.
    t.relativeVelocity = swap ? v0 - v1 : v1 - v0;
  }
}

std::vector<BegunTouch> ContactTracker::finishStep() {
  std::vector<Touch*> begun;
  touching_.clear();
  for (size_t i = 0; i < used_; ++i) {
    Touch& touch = touches_[i];
    // A pair that was only near lands in neither list and can still begin in a later step.
    if (touch.touching) {
      touching_.push_back(touch.key);
    } else if (touch.begins) {
      touching_.push_back(touch.key);
      begun.push_back(&touch);
    }
  }
  std::sort(touching_.begin(), touching_.end());
  // Makes the order of reports independent of the order of Bullet's manifolds.
  std::sort(begun.begin(), begun.end(), [](const Touch* x, const Touch* y) { return x->key < y->key; });
  std::vector<BegunTouch> out;
  out.reserve(begun.size());
  for (Touch* t : begun) {
    BegunTouch b;
    b.trigger = t->key.trigger;
    b.a = {t->lo->collider, t->lo->owner ? t->lo->owner->rb : nullptr};
    b.b = {t->hi->collider, t->hi->owner ? t->hi->owner->rb : nullptr};
    b.points = t->points;
    b.normal = t->normal;
    b.relativeVelocity = t->relativeVelocity;
    out.push_back(std::move(b));
  }
  // Has to come last: begun points into touches_, and clearing empties the points copied above.
  clearStep();
  return out;
}

}  // namespace engine::detail
