#pragma once
// The 2D query world of a World, on Box2D: world.service<Physics2D>().
//
// Every active, enabled 2D collider (engine/physics2d/collider2d.h) is a
// static body of one b2World without gravity. Before each query, and once
// per physics step, the b2World is brought up to date with the scene:
// colliders whose shape or world placement changed are rebuilt. Queries
// take a mask of layers, read each collider's layer as it is at that moment,
// and answer in collider creation order where distances tie.
//
// Circle cast. Box2D's ray cast cannot sweep a circle nor cast a zero
// direction, so the cast is done in two stages:
//   1. overlap at the origin: candidates from b2World::QueryAABB around the
//      circle, each tested with b2TestOverlap against a b2CircleShape. Any
//      overlap is the hit, at distance 0. This is all a cast with a zero
//      direction (or a distance of 0) does.
//   2. otherwise the swept circle: candidates from QueryAABB over the swept
//      box, each tested with b2ShapeCast (conservative advancement). That
//      stops within a few linear slops (0.005) of contact, so each hit is
//      then moved onto the exact touching distance with a few Newton steps
//      on b2Distance; the smallest distance wins.
// Shapes have no skin: polygons are queried as given (Box2D's polygon
// radius is left out), edges with their own edgeRadius.
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "engine/math/math.h"
#include "engine/scene/world.h"

class b2World;

namespace engine {

class Collider2D;

namespace detail {
struct Collider2DEntry;
}

constexpr uint32_t kAllLayers2D = 0xffffffffu;

struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Vec2 point{0, 0};   // on the collider's surface
  Vec2 normal{0, 0};  // the surface normal there, pointing back at the caster;
                      // when the origin lies inside the collider's core, the
                      // reverse of the direction (zero for a zero direction)
  float distance = 0;  // travelled by the circle's centre before touching
  float fraction = 0;  // distance over the cast's length (0 for an overlap)
};

class Physics2D : public Service {
 public:
  explicit Physics2D(World& world);
  ~Physics2D() override;
  Physics2D(const Physics2D&) = delete;
  Physics2D& operator=(const Physics2D&) = delete;

  // The first collider on the mask met by a circle of `radius` moving from
  // `origin` along `direction` (any length; zero means no movement) for at
  // most `distance`; none when nothing is met.
  std::optional<RaycastHit2D> circleCast(Vec2 origin, float radius, Vec2 direction,
                                         float distance = std::numeric_limits<float>::infinity(),
                                         uint32_t layerMask = kAllLayers2D);
  // Colliders on the mask that overlap the circle, in creation order.
  std::vector<Collider2D*> overlapCircleAll(Vec2 center, float radius, uint32_t layerMask = kAllLayers2D);
  Collider2D* overlapCircle(Vec2 center, float radius, uint32_t layerMask = kAllLayers2D);

  // Number of colliders in the 2D world.
  int colliderCount() const { return static_cast<int>(entries_.size()); }

  // ---- used by the 2D colliders
  void addCollider(Collider2D& c);
  void removeCollider(Collider2D& c);
  void colliderChanged(Collider2D& c);

 private:
  void sync();
  void rebuild(detail::Collider2DEntry& e, const Mat4& toWorld);
  bool onMask(const detail::Collider2DEntry& e, uint32_t mask) const;

  World& world_;
  int hook_ = 0;
  std::unique_ptr<b2World> b2world_;
  std::vector<std::unique_ptr<detail::Collider2DEntry>> entries_;
  uint64_t nextSerial_ = 1;
};

}  // namespace engine
