#pragma once
// 2D collision volumes in the x-y plane, for the queries of Physics2D.
//
// A 2D collider is a static query volume: there are no 2D bodies, nothing is
// pushed and no contact events are sent. It takes part while it is active
// and enabled, on its object's layer as that layer is when a query runs (so
// moving an object to another layer takes effect at once). Its shape is
// placed by the object's full world transform and then flattened onto x-y
// (z is dropped); a circle's radius grows with the larger of the x and y
// scales.
#include <cstdint>
#include <vector>

#include "engine/math/math.h"
#include "engine/scene/component.h"

namespace engine {

class Physics2D;

namespace detail {
struct Collider2DEntry;

// What a collider hands to Physics2D: shapes in world x-y coordinates.
class ShapeSink2D {
 public:
  virtual ~ShapeSink2D() = default;
  virtual void circle(Vec2 center, float radius) = 0;
  // A two-sided segment thickened by `radius`.
  virtual void edge(Vec2 a, Vec2 b, float radius) = 0;
  // A convex polygon, corners in order (3..8 of them).
  virtual void polygon(const std::vector<Vec2>& corners) = 0;
};
}  // namespace detail

class Collider2D : public Component {
 public:
  // Shift of the shape in the object's own (scaled) x-y space.
  Vec2 offset() const { return offset_; }
  void setOffset(Vec2 offset);

  void fields(Fields& f) override;
  void onEnable() override;
  void onDisable() override;

 protected:
  // Subclasses call this when a value that shapes the volume changes.
  void shapeChanged();

 private:
  friend class Physics2D;
  // Emits the shape placed by `toWorld` (the object's local-to-world matrix).
  virtual void buildShapes(detail::ShapeSink2D& out, const Mat4& toWorld) const = 0;

  Vec2 offset_{0, 0};
  detail::Collider2DEntry* entry_ = nullptr;  // set while in the 2D world
  uint64_t serial_ = 0;                       // creation order, kept across re-enables
};

class CircleCollider2D : public Collider2D {
 public:
  float radius() const { return radius_; }
  void setRadius(float radius);

  void fields(Fields& f) override;

 private:
  void buildShapes(detail::ShapeSink2D& out, const Mat4& toWorld) const override;
  float radius_ = 0.5f;
};

class BoxCollider2D : public Collider2D {
 public:
  Vec2 size() const { return size_; }
  void setSize(Vec2 size);

  void fields(Fields& f) override;

 private:
  void buildShapes(detail::ShapeSink2D& out, const Mat4& toWorld) const override;
  Vec2 size_{1, 1};
};

// An open polyline through its points (in the object's local x-y space),
// thickened by edgeRadius. Segments of zero length are skipped; a polyline
// whose points all coincide is a circle of edgeRadius there, and one with no
// points has no volume.
class EdgeCollider2D : public Collider2D {
 public:
  const std::vector<Vec2>& points() const { return points_; }
  void setPoints(std::vector<Vec2> points);
  float edgeRadius() const { return edgeRadius_; }
  void setEdgeRadius(float radius);

  void fields(Fields& f) override;

 private:
  void buildShapes(detail::ShapeSink2D& out, const Mat4& toWorld) const override;
  std::vector<Vec2> points_;
  float edgeRadius_ = 0;
};

}  // namespace engine
