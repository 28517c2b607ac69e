/*
 * Turns circle, box and edge settings into world x-y shapes for Physics2D. Enabling a collider
 * registers it and disabling removes it. In between, a changed setting only marks the entry dirty
 * through shapeChanged; Physics2D calls buildShapes at its next sync, with the object's current
 * matrix, which place applies to each point before dropping z.
 */
#include "engine/physics2d/collider2d.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/component_registry.h"
#include "engine/assets/fields.h"
#include "engine/physics2d/physics2d.h"
#include "engine/scene/object.h"

namespace engine {

namespace {

Vec2 place(const Mat4& toWorld, Vec2 local) {
  const Vec4 w = toWorld * Vec4(local.x, local.y, 0, 1);
  return {w.x, w.y};
}

// The larger of the x and y scales the matrix applies, as seen in x-y.
float planarScale(const Mat4& toWorld) {
  // Matrix columns are the images of the local axes, so an axis tilted out of the plane counts as
  // shorter.
  const float sx = glm::length(Vec2(toWorld[0][0], toWorld[0][1]));
  const float sy = glm::length(Vec2(toWorld[1][0], toWorld[1][1]));
  return std::max(sx, sy);
}

}  // namespace

// ---------------------------------------------------------------- Collider2D

void Collider2D::setOffset(Vec2 offset) {
  if (offset_ == offset) return;
  offset_ = offset;
  shapeChanged();
}

void Collider2D::fields(Fields& f) {
  f("offset", offset_);
  // Reading writes members past the setters, so the change is reported here. Subclasses read their
  // own values afterwards, which works because this only sets a flag.
  if (f.reading()) shapeChanged();
}

void Collider2D::onEnable() { world().service<Physics2D>().addCollider(*this); }

void Collider2D::onDisable() {
  if (auto* physics = world().findService<Physics2D>()) physics->removeCollider(*this);
}

void Collider2D::shapeChanged() {
  // Without an entry nothing is lost: a new entry starts dirty and is built from the current
  // values.
  if (entry_) world().service<Physics2D>().colliderChanged(*this);
}

// ---------------------------------------------------------------- CircleCollider2D

void CircleCollider2D::setRadius(float radius) {
  if (radius_ == radius) return;
  radius_ = radius;
  shapeChanged();
}

void CircleCollider2D::fields(Fields& f) {
  Collider2D::fields(f);
  f("radius", radius_);
}

void CircleCollider2D::buildShapes(detail::ShapeSink2D& out, const Mat4& toWorld) const {
  out.circle(place(toWorld, offset()), std::abs(radius_) * planarScale(toWorld));
}

// ---------------------------------------------------------------- BoxCollider2D

void BoxCollider2D::setSize(Vec2 size) {
  if (size_ == size) return;
  size_ = size;
  shapeChanged();
}

void BoxCollider2D::fields(Fields& f) {
  Collider2D::fields(f);
  f("size", size_);
}

void BoxCollider2D::buildShapes(detail::ShapeSink2D& out, const Mat4& toWorld) const {
  // Size (2, 1) at offset (1, 0) spans (0, -0.5) to (2, 0.5); abs keeps the corner order for
  // negative sizes.
  const Vec2 h = glm::abs(size_) * 0.5f, c = offset();
  std::vector<Vec2> corners = {place(toWorld, c + Vec2(-h.x, -h.y)), place(toWorld, c + Vec2(h.x, -h.y)),
                               place(toWorld, c + Vec2(h.x, h.y)), place(toWorld, c + Vec2(-h.x, h.y))};
  out.polygon(corners);
}

// ---------------------------------------------------------------- EdgeCollider2D

void EdgeCollider2D::setPoints(std::vector<Vec2> points) {
  points_ = std::move(points);
  shapeChanged();
}

void EdgeCollider2D::setEdgeRadius(float radius) {
  if (edgeRadius_ == radius) return;
  edgeRadius_ = radius;
  shapeChanged();
}

void EdgeCollider2D::fields(Fields& f) {
  Collider2D::fields(f);
  f("points", points_)("edgeRadius", edgeRadius_);
}

void EdgeCollider2D::buildShapes(detail::ShapeSink2D& out, const Mat4& toWorld) const {
  if (points_.empty()) return;
  // The radius scales like a circle's, so a scaled line keeps its look.
  const float radius = std::abs(edgeRadius_) * planarScale(toWorld);
  bool anyEdge = false;
  Vec2 prev = place(toWorld, points_.front() + offset());
  for (size_t i = 1; i < points_.size(); ++i) {
    const Vec2 next = place(toWorld, points_[i] + offset());
    // Compared after placing, so points that differ only in the dropped z merge too. Points A, A,
    // B give one edge from A to B.
    if (next != prev) {
      out.edge(prev, next, radius);
      anyEdge = true;
      prev = next;
    }
  }
  if (!anyEdge) out.circle(prev, radius);
}

DRAWGUARD_COMPONENT(CircleCollider2D)
DRAWGUARD_COMPONENT(BoxCollider2D)
DRAWGUARD_COMPONENT(EdgeCollider2D)

}  // namespace engine
