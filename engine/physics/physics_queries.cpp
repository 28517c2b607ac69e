// Ray casts, segment tests and sphere overlaps. Each collider is tested on
// its own (a compound body's parts are searched through its part tree), so
// that masks and triggers apply per collider.
#include <algorithm>
#include <cmath>
#include <set>

#include "engine/physics/collider.h"
#include "engine/physics/detail/entries.h"
#include "engine/physics/physics_world.h"

namespace engine {

using detail::BodyEntry;
using detail::ColliderEntry;

namespace {

// The default maxDistance is infinity, which would make the far end of a ray infinite or, on an
// axis where the direction is 0, NaN. raycastAll cuts the reach to this length first.
constexpr float kMaxRayLength = 1e5f;

// Whether the segment from a to b meets the box.
bool segmentMeetsBox(const btVector3& a, const btVector3& b, const btVector3& lo, const btVector3& hi) {
  // enter and leave are fractions of the segment, narrowed axis by axis to the part inside all
  // three slabs. From x = -2 to x = 2 against a box from -1 to 1 they become 0.25 and 0.75. The
  // box is missed once enter passes leave.
  btScalar enter = 0, leave = 1;
  const btVector3 d = b - a;
  for (int i = 0; i < 3; ++i) {
    // A segment parallel to this slab cannot be divided by its extent. It meets the slab along its
    // whole length or not at all, so its start decides.
    if (std::abs(d[i]) < 1e-12f) {
      if (a[i] < lo[i] || a[i] > hi[i]) return false;
      continue;
    }
    btScalar t0 = (lo[i] - a[i]) / d[i], t1 = (hi[i] - a[i]) / d[i];
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    if (enter > leave) return false;
  }
  return true;
}

// A cheap world-space test that spares the exact ray test for shapes the segment cannot reach.
bool aabbMeetsSegment(const btCollisionShape& shape, const btTransform& t, const btVector3& a, const btVector3& b) {
  btVector3 lo, hi;
  shape.getAabb(t, lo, hi);
  return segmentMeetsBox(a, b, lo, hi);
}

// Gathers the leaves a tree search reaches. In a compound shape's tree a leaf's integer is the
// index of the child shape.
struct PartCollector : btDbvt::ICollide {
  std::vector<int> parts;
  void Process(const btDbvtNode* leaf) override { parts.push_back(leaf->dataAsInt); }
};

// Sorts by distance and breaks ties by collider serial, so equal distances do not depend on the
// order in which bodies were visited. serials must run parallel to hits, so indices are sorted
// first and the hits are moved afterwards.
void sortHits(std::vector<RaycastHit>& hits, const std::vector<uint64_t>& serials) {
  std::vector<size_t> order(hits.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t x, size_t y) {
    if (hits[x].distance != hits[y].distance) return hits[x].distance < hits[y].distance;
    return serials[x] < serials[y];
  });
  std::vector<RaycastHit> sorted;
  sorted.reserve(hits.size());
  for (size_t i : order) sorted.push_back(hits[i]);
  hits = std::move(sorted);
}

}  // namespace

void PhysicsWorld::rayAgainstLeaf(const btVector3& from, const btVector3& to, ColliderEntry& e,
                                  const btTransform& leafWorld, uint32_t mask, bool triggers,
                                  std::vector<RaycastHit>& out) {
  // A removed collider keeps its entry for a while with a null collider, so that is checked too.
  // Masking the layer with 31 keeps the shift within the 32 bits of the mask.
  if (!e.collider || !e.built.shape || !((mask >> (e.layer & 31)) & 1u) || (e.trigger && !triggers)) return;
  if (!aabbMeetsSegment(*e.built.shape, leafWorld, from, to)) return;
  btCollisionWorld::ClosestRayResultCallback hit(from, to);
  btCollisionObject* host = e.owner ? static_cast<btCollisionObject*>(e.owner->body.get()) : e.staticObject.get();
  btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                  btTransform(btQuaternion::getIdentity(), to), host, e.built.shape.get(),
                                  leafWorld, hit);
  if (!hit.hasHit()) return;
  RaycastHit h;
  h.point = detail::toVec(hit.m_hitPointWorld);
  // A zero normal is passed on as it is, because normalizing it would divide by zero.
  h.normal = detail::toVec(hit.m_hitNormalWorld.length2() > 0 ? hit.m_hitNormalWorld.normalized()
                                                               : hit.m_hitNormalWorld);
  // Bullet reports the hit as a fraction of the segment: 0.25 on a segment 8 long is a distance of
  // 2.
  h.distance = hit.m_closestHitFraction * (to - from).length();
  h.collider = e.collider;
  out.push_back(h);
}

// Appends the hits of the segment to out and leaves out sorted. The nearest is known only after
// every candidate was tested, so all = false merely trims the sorted list to one.
void PhysicsWorld::castRay(Vec3 from, Vec3 to, uint32_t mask, bool triggers, bool all,
                           std::vector<RaycastHit>& out) {
  prepare();
  const btVector3 a = detail::toBt(from), b = detail::toBt(to);
  for (ColliderEntry* e : statics_) rayAgainstLeaf(a, b, *e, e->staticObject->getWorldTransform(), mask, triggers, out);
  for (auto& owned : bodies_) {
    BodyEntry& body = *owned;
    if (body.children.empty()) continue;
    const btTransform& world = body.body->getWorldTransform();
    // A direct body is tested with its single part at the body's own transform. Other bodies go
    // through the compound's box and then its parts.
    if (body.direct) {
      rayAgainstLeaf(a, b, *body.children.front(), world, mask, triggers, out);
      continue;
    }
    if (!aabbMeetsSegment(*body.compound, world, a, b)) continue;
    const btDbvt* tree = body.compound->getDynamicAabbTree();
    PartCollector parts;
    // The part tree is stored in the body's space, so the segment is moved there instead of moving
    // the tree.
    const btTransform toLocal = world.inverse();
    if (tree) {
      btDbvt::rayTest(tree->m_root, toLocal * a, toLocal * b, parts);
      // Tree order depends on how the tree was built. Index order makes the visit match the plain
      // loop below.
      std::sort(parts.parts.begin(), parts.parts.end());
    } else {
      for (int i = 0; i < body.compound->getNumChildShapes(); ++i) parts.parts.push_back(i);
    }
    for (int i : parts.parts)
      if (i >= 0 && i < static_cast<int>(body.children.size()))
        rayAgainstLeaf(a, b, *body.children[i], world * body.compound->getChildTransform(i), mask, triggers, out);
  }
  std::vector<uint64_t> serials;
  serials.reserve(out.size());
  for (const RaycastHit& h : out) serials.push_back(h.collider->serial_);
  sortHits(out, serials);
  if (!all && out.size() > 1) out.resize(1);
}

std::optional<RaycastHit> PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t mask,
                                                bool triggers) {
  auto hits = raycastAll(origin, direction, maxDistance, mask, triggers);
  if (hits.empty()) return std::nullopt;
  return hits.front();
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(Vec3 origin, Vec3 direction, float maxDistance, uint32_t mask,
                                                 bool triggers) {
  std::vector<RaycastHit> hits;
  // The direction need not be unit length: (0, 0, 5) with maxDistance 10 reaches 10 units, not 50.
  // A direction too short to normalize gives no hits, and the negated comparison also turns away a
  // NaN distance.
  const float length = glm::length(direction);
  if (length < 1e-9f || !(maxDistance > 0)) return hits;
  const float reach = std::min(maxDistance, kMaxRayLength);
  castRay(origin, origin + direction / length * reach, mask, triggers, true, hits);
  return hits;
}

bool PhysicsWorld::linecast(Vec3 a, Vec3 b, uint32_t mask, bool triggers) {
  return linecastHit(a, b, mask, triggers).has_value();
}

// The segment is used as given, without the length cap of raycastAll. The hit's distance is
// measured from a.
std::optional<RaycastHit> PhysicsWorld::linecastHit(Vec3 a, Vec3 b, uint32_t mask, bool triggers) {
  std::vector<RaycastHit> hits;
  castRay(a, b, mask, triggers, false, hits);
  if (hits.empty()) return std::nullopt;
  return hits.front();
}

std::vector<Collider*> PhysicsWorld::overlapSphere(Vec3 center, float radius, uint32_t mask, bool triggers) {
  prepare();
  // The probe is a temporary object that is never added to the world. Its radius is kept above
  // zero, so a zero or negative radius acts as a tiny sphere.
  btSphereShape sphere(std::max(radius, 1e-4f));
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), detail::toBt(center)));

  struct Collect : btCollisionWorld::ContactResultCallback {
    uint32_t mask = 0;
    bool triggers = true;
    std::set<std::pair<uint64_t, Collider*>> found;
    // A coarse test per collision object. A body can have parts on different layers, so
    // addSingleResult checks the layer of the single collider again.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      const detail::Host* h = detail::hostOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
      return h && (h->layerMask & mask);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
      // Contact points can be reported while the shapes are still slightly apart; a positive
      // distance is not an overlap.
      if (cp.getDistance() > 0) return 0;
      // The probe may be on either side of the pair, and it has no collider entry, so both sides
      // are tried. The set keeps a collider with several contact points once, ordered by serial.
      for (const btCollisionObjectWrapper* w : {w0, w1}) {
        ColliderEntry* e = detail::colliderOf(w);
        if (!e || !e->collider || !((mask >> (e->layer & 31)) & 1u) || (e->trigger && !triggers)) continue;
        found.emplace(e->serial, e->collider);
      }
      return 0;
    }
  } collect;
  collect.mask = mask;
  collect.triggers = triggers;
  dynamics_->contactTest(&probe, collect);
  std::vector<Collider*> out;
  for (auto& [serial, c] : collect.found) out.push_back(c);
  return out;
}

}  // namespace engine
