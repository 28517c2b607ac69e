#include "engine/physics/detail/contact_tracker.h"

#include <algorithm>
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
  current_.clear();
  // A collider that left since the last step ended its pairs, even if it is back.
  if (!forgotten_.empty()) {
    std::erase_if(touching_, [&](const Key& k) { return forgotten_.count(k.lo) || forgotten_.count(k.hi); });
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

void ContactTracker::note(ColliderEntry* e0, ColliderEntry* e1, bool trigger, const btManifoldPoint& p,
                          const btCollisionObject* o0, const btCollisionObject* o1) {
  const bool swap = e1->serial < e0->serial;
  Key key{swap ? e1->serial : e0->serial, swap ? e0->serial : e1->serial, trigger};
  auto [it, fresh] = current_.try_emplace(key);
  Touch& t = it->second;
  if (fresh) {
    t.lo = swap ? e1 : e0;
    t.hi = swap ? e0 : e1;
  }
  const float distance = p.getDistance();
  if (distance <= kBeginDistance) t.begins = true;
  if (touching_.count(key)) return;  // already touching: the details are not needed
  // Bullet's normal points from body 1 towards body 0.
  const btVector3 mid = (p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f;
  Vec3 normal = toVec(p.m_normalWorldOnB);
  if (swap) normal = -normal;
  if (static_cast<int>(t.points.size()) < kMaxPoints) t.points.push_back({toVec(mid), normal, distance});
  if (distance < t.deepest) {
    t.deepest = distance;
    t.normal = normal;
    const Vec3 v0 = velocityAt(o0, mid);
    const Vec3 v1 = velocityAt(o1, mid);
    t.relativeVelocity = swap ? v0 - v1 : v1 - v0;
  }
}

std::vector<BegunTouch> ContactTracker::finishStep() {
  std::vector<std::pair<Key, Touch*>> begun;
  std::unordered_set<Key, KeyHash> still;
  still.reserve(current_.size());
  for (auto& [key, touch] : current_) {
    if (touching_.count(key)) {
      still.insert(key);
    } else if (touch.begins) {
      still.insert(key);
      begun.emplace_back(key, &touch);
    }
  }
  touching_ = std::move(still);

  std::sort(begun.begin(), begun.end(), [](const auto& x, const auto& y) {
    if (x.first.lo != y.first.lo) return x.first.lo < y.first.lo;
    if (x.first.hi != y.first.hi) return x.first.hi < y.first.hi;
    return x.first.trigger < y.first.trigger;
  });
  std::vector<BegunTouch> out;
  out.reserve(begun.size());
  for (auto& [key, t] : begun) {
    BegunTouch b;
    b.trigger = key.trigger;
    b.a = {t->lo->collider, t->lo->owner ? t->lo->owner->rb : nullptr};
    b.b = {t->hi->collider, t->hi->owner ? t->hi->owner->rb : nullptr};
    b.points = std::move(t->points);
    b.normal = t->normal;
    b.relativeVelocity = t->relativeVelocity;
    out.push_back(std::move(b));
  }
  current_.clear();
  return out;
}

}  // namespace engine::detail
