#include "engine/physics2d/physics2d.h"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/physics2d/collider2d.h"
#include "engine/scene/object.h"

namespace engine {

namespace detail {
struct Collider2DEntry {
  Collider2D* collider = nullptr;
  b2Body* body = nullptr;
  Mat4 placed{0};
  bool dirty = true;
};
}  // namespace detail

namespace {

using detail::Collider2DEntry;

// Longest sweep a cast makes; an unbounded cast is cut to this.
constexpr float kMaxCastDistance = 1e6f;
// Below this a direction counts as none.
constexpr float kZeroDirection = 1e-6f;

b2Vec2 toB2(Vec2 v) { return {v.x, v.y}; }
Vec2 fromB2(b2Vec2 v) { return {v.x, v.y}; }
bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

Collider2DEntry* entryOf(b2Fixture* f) {
  return reinterpret_cast<Collider2DEntry*>(f->GetUserData().pointer);
}

// Turns the shapes a collider emits into fixtures of its body. Shapes with
// non-finite or degenerate values are dropped (Box2D would assert on them).
class FixtureSink : public detail::ShapeSink2D {
 public:
  FixtureSink(b2Body& body, Collider2DEntry& entry) : body_(body), entry_(entry) {}

  void circle(Vec2 center, float radius) override {
    if (!finite(center) || !std::isfinite(radius) || radius < 0) return;
    b2CircleShape s;
    s.m_p = toB2(center);
    s.m_radius = radius;
    add(s);
  }
  void edge(Vec2 a, Vec2 b, float radius) override {
    if (!finite(a) || !finite(b) || !std::isfinite(radius)) return;
    b2EdgeShape s;
    s.SetTwoSided(toB2(a), toB2(b));
    s.m_radius = std::max(radius, 0.0f);
    add(s);
  }
  void polygon(const std::vector<Vec2>& corners) override {
    if (corners.size() < 3 || corners.size() > static_cast<size_t>(b2_maxPolygonVertices)) return;
    std::vector<b2Vec2> pts;
    float area2 = 0;
    for (size_t i = 0; i < corners.size(); ++i) {
      if (!finite(corners[i])) return;
      const Vec2& p = corners[i];
      const Vec2& q = corners[(i + 1) % corners.size()];
      if (glm::length(q - p) < 2 * b2_linearSlop) return;  // Box2D would weld these corners
      area2 += p.x * q.y - q.x * p.y;
      pts.push_back(toB2(p));
    }
    if (std::abs(area2) < 4 * b2_linearSlop * b2_linearSlop) return;
    b2PolygonShape s;
    s.Set(pts.data(), static_cast<int32>(pts.size()));
    s.m_radius = 0;  // no skin: queries see the polygon as given
    add(s);
  }

 private:
  void add(const b2Shape& shape) {
    b2FixtureDef def;
    def.shape = &shape;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&entry_);
    body_.CreateFixture(&def);
  }
  b2Body& body_;
  Collider2DEntry& entry_;
};

class CollectFixtures : public b2QueryCallback {
 public:
  bool ReportFixture(b2Fixture* fixture) override {
    found.push_back(fixture);
    return true;
  }
  std::vector<b2Fixture*> found;
};

b2AABB boxAround(Vec2 a, Vec2 b, float radius) {
  b2AABB box;
  box.lowerBound = {std::min(a.x, b.x) - radius, std::min(a.y, b.y) - radius};
  box.upperBound = {std::max(a.x, b.x) + radius, std::max(a.y, b.y) + radius};
  return box;
}

// Distance between the cores (radii left out) of a fixture's shape and a
// point, with the witness points.
b2DistanceOutput coreDistance(b2Fixture& f, const b2Vec2& point) {
  b2DistanceInput in;
  in.proxyA.Set(f.GetShape(), 0);
  in.proxyB.Set(&point, 1, 0);
  in.transformA = f.GetBody()->GetTransform();
  in.transformB.SetIdentity();
  in.useRadii = false;
  b2SimplexCache cache;
  cache.count = 0;
  b2DistanceOutput out;
  b2Distance(&out, &cache, &in);
  return out;
}

// b2ShapeCast stops within a few linear slops of contact, on either side.
// Moves the travel `s` (of a circle of `radius` from `origin` along unit
// `dir`) onto the exact touching distance with a few Newton steps on the
// core distance, and reports where and how it touches.
void refineContact(b2Fixture& f, Vec2 origin, Vec2 dir, float radius, float maxTravel, float& s, Vec2& point,
                   Vec2& normal) {
  const float touch = f.GetShape()->m_radius + radius;
  for (int i = 0; i < 4; ++i) {
    const b2DistanceOutput d = coreDistance(f, toB2(origin + dir * s));
    if (d.distance <= kZeroDirection) break;
    const Vec2 n = (fromB2(d.pointB) - fromB2(d.pointA)) / d.distance;  // collider -> caster
    const float rate = glm::dot(dir, n);  // change of the distance per unit of travel
    if (rate > -1e-4f) break;             // grazing: no better estimate
    const float next = std::clamp(s + (touch - d.distance) / rate, 0.0f, maxTravel);
    const bool done = std::abs(next - s) < 1e-6f;
    s = next;
    if (done) break;
  }
  const b2DistanceOutput d = coreDistance(f, toB2(origin + dir * s));
  if (d.distance > kZeroDirection) {
    normal = (fromB2(d.pointB) - fromB2(d.pointA)) / d.distance;
    point = fromB2(d.pointA) + normal * f.GetShape()->m_radius;
  }
}

}  // namespace

Physics2D::Physics2D(World& world) : world_(world), b2world_(std::make_unique<b2World>(b2Vec2(0, 0))) {
  // Keeps the broad phase current once a step, so queries between steps
  // have little to catch up on.
  hook_ = world.addHook(Phase::FixedStep, [this](float dt) {
    if (entries_.empty()) return;
    sync();
    b2world_->Step(dt, 8, 3);
  });
}

Physics2D::~Physics2D() {
  world_.removeHook(hook_);
  for (auto& e : entries_) e->collider->entry_ = nullptr;
}

void Physics2D::addCollider(Collider2D& c) {
  if (c.entry_) return;
  if (c.serial_ == 0) c.serial_ = nextSerial_++;
  auto e = std::make_unique<Collider2DEntry>();
  e->collider = &c;
  b2BodyDef def;
  def.type = b2_staticBody;
  e->body = b2world_->CreateBody(&def);
  c.entry_ = e.get();
  // Kept in creation order, so that ties break the same way every run.
  auto at = std::upper_bound(entries_.begin(), entries_.end(), c.serial_,
                             [](uint64_t s, const auto& other) { return s < other->collider->serial_; });
  entries_.insert(at, std::move(e));
}

void Physics2D::removeCollider(Collider2D& c) {
  if (!c.entry_) return;
  auto it = std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e.get() == c.entry_; });
  if (it != entries_.end()) {
    b2world_->DestroyBody((*it)->body);
    entries_.erase(it);
  }
  c.entry_ = nullptr;
}

void Physics2D::colliderChanged(Collider2D& c) {
  if (c.entry_) c.entry_->dirty = true;
}

void Physics2D::sync() {
  for (auto& e : entries_) {
    const Mat4 m = e->collider->transform().localToWorld();
    if (e->dirty || m != e->placed) rebuild(*e, m);
  }
}

void Physics2D::rebuild(Collider2DEntry& e, const Mat4& toWorld) {
  while (b2Fixture* f = e.body->GetFixtureList()) e.body->DestroyFixture(f);
  FixtureSink sink(*e.body, e);
  e.collider->buildShapes(sink, toWorld);
  e.placed = toWorld;
  e.dirty = false;
}

bool Physics2D::onMask(const Collider2DEntry& e, uint32_t mask) const {
  const int layer = e.collider->object().layer();
  return layer >= 0 && layer < 32 && ((mask >> layer) & 1u);
}

std::vector<Collider2D*> Physics2D::overlapCircleAll(Vec2 center, float radius, uint32_t layerMask) {
  std::vector<Collider2D*> out;
  if (!finite(center)) return out;
  if (!(radius >= 0)) radius = 0;
  sync();
  CollectFixtures query;
  b2world_->QueryAABB(&query, boxAround(center, center, radius));
  b2CircleShape probe;
  probe.m_p.SetZero();
  probe.m_radius = radius;
  const b2Transform at(toB2(center), b2Rot(0));
  std::vector<Collider2DEntry*> hit;
  for (b2Fixture* f : query.found) {
    Collider2DEntry* e = entryOf(f);
    if (!onMask(*e, layerMask) || std::find(hit.begin(), hit.end(), e) != hit.end()) continue;
    if (b2TestOverlap(&probe, 0, f->GetShape(), 0, at, f->GetBody()->GetTransform())) hit.push_back(e);
  }
  std::sort(hit.begin(), hit.end(),
            [](const auto* a, const auto* b) { return a->collider->serial_ < b->collider->serial_; });
  for (Collider2DEntry* e : hit) out.push_back(e->collider);
  return out;
}

Collider2D* Physics2D::overlapCircle(Vec2 center, float radius, uint32_t layerMask) {
  auto all = overlapCircleAll(center, radius, layerMask);
  return all.empty() ? nullptr : all.front();
}

std::optional<RaycastHit2D> Physics2D::circleCast(Vec2 origin, float radius, Vec2 direction, float distance,
                                                  uint32_t layerMask) {
  if (!finite(origin) || !finite(direction)) return std::nullopt;
  if (!(radius >= 0)) radius = 0;
  if (!(distance >= 0)) distance = 0;
  distance = std::min(distance, kMaxCastDistance);
  const float length = glm::length(direction);
  const bool moving = length > kZeroDirection && distance > 0;
  const Vec2 dir = moving ? direction / length : Vec2(0, 0);

  // 1. Overlap at the origin: the first collider in creation order is the hit.
  if (Collider2D* c = overlapCircle(origin, radius, layerMask)) {
    RaycastHit2D hit;
    hit.collider = c;
    hit.point = origin;
    hit.normal = -dir;
    // The nearest point of the collider's surface, for point and normal.
    float best = std::numeric_limits<float>::infinity();
    for (b2Fixture* f = c->entry_->body->GetFixtureList(); f; f = f->GetNext()) {
      const b2DistanceOutput d = coreDistance(*f, toB2(origin));
      if (d.distance >= best) continue;
      best = d.distance;
      if (d.distance > kZeroDirection) {
        hit.normal = (origin - fromB2(d.pointA)) / d.distance;
        hit.point = fromB2(d.pointA) + hit.normal * f->GetShape()->m_radius;
      } else {
        hit.normal = -dir;
        hit.point = origin;
      }
    }
    return hit;
  }
  if (!moving) return std::nullopt;

  // 2. The swept circle.
  const Vec2 end = origin + dir * distance;
  CollectFixtures query;
  b2world_->QueryAABB(&query, boxAround(origin, end, radius));
  b2CircleShape probe;
  probe.m_p.SetZero();
  probe.m_radius = radius;
  std::optional<RaycastHit2D> best;
  uint64_t bestSerial = 0;
  for (b2Fixture* f : query.found) {
    Collider2DEntry* e = entryOf(f);
    if (!onMask(*e, layerMask)) continue;
    b2ShapeCastInput in;
    in.proxyA.Set(f->GetShape(), 0);
    in.proxyB.Set(&probe, 0);
    in.transformA = f->GetBody()->GetTransform();
    in.transformB = b2Transform(toB2(origin), b2Rot(0));
    in.translationB = toB2(dir * distance);
    b2ShapeCastOutput out;
    if (!b2ShapeCast(&out, &in)) continue;
    RaycastHit2D hit;
    hit.collider = e->collider;
    hit.point = fromB2(out.point);
    hit.normal = fromB2(out.normal);
    float travel = out.lambda * distance;
    refineContact(*f, origin, dir, radius, distance, travel, hit.point, hit.normal);
    hit.distance = travel;
    hit.fraction = travel / distance;
    const uint64_t serial = e->collider->serial_;
    if (best && (hit.fraction > best->fraction || (hit.fraction == best->fraction && serial > bestSerial)))
      continue;
    best = hit;
    bestSerial = serial;
  }
  return best;
}

}  // namespace engine
