/*
 * Grows a line point by point and carries each new point on to an edge collider, a line renderer
 * and a curve path, whose tube mesh is then rebuilt. AddPoint runs these steps in that order, and
 * a missing renderer or path ends the update there.
 */
#include "draw/line.h"

#include "engine/assets/component_registry.h"
#include "engine/assets/fields.h"
#include "engine/path/path_tube_mesh.h"
#include "engine/physics2d/collider2d.h"
#include "engine/scene/object.h"

namespace {
// The tube appears with the sixth point.
constexpr int kPointsBeforeTube = 5;
}  // namespace

engine::LineRenderer* Line::renderer() const {
  if (engine::LineRenderer* r = lineRenderer.get()) return r;
  return object().getComponent<engine::LineRenderer>();
}

engine::CurvePath* Line::path() const {
  if (engine::CurvePath* p = curvePath.get()) return p;
  return object().getComponent<engine::CurvePath>();
}

engine::Vec2 Line::GetLastPoint() const {
  const engine::LineRenderer* r = renderer();
  if (!r || r->positionCount() == 0) return {0, 0};
  const engine::Vec3 last = r->getPosition(r->positionCount() - 1);
  return {last.x, last.y};
}

void Line::AddPoint(engine::Vec2 newPoint) {
  if (pointsCount > 0 && glm::distance(GetLastPoint(), newPoint) < pointsMinDistance) return;
  points.push_back(newPoint);
  ++pointsCount;
  // Done before the renderer check, so the collider follows the points even without a renderer.
  updateCollider();

  engine::LineRenderer* r = renderer();
  if (!r) return;
  r->setPositionCount(pointsCount);
  r->setPosition(pointsCount - 1, {newPoint.x, newPoint.y, 0});
  if (r->positionCount() < 2) return;

  engine::CurvePath* p = path();
  if (!p) return;
  mirrorIntoPath(*p, *r);
  // The path has been filled since the second point, so the first tube already covers all six.
  if (pointsCount > kPointsBeforeTube) {
    p->triggerPathUpdate();
    p->resetEditingData();
    if (auto* tube = p->object().getComponent<engine::PathTubeMesh>()) tube->rebuild();
  }
}

// Renderer position i goes to path point i, anchors and controls alike; the
// path grows a segment for an index it does not have yet.
void Line::mirrorIntoPath(engine::CurvePath& path, const engine::LineRenderer& r) {
  engine::BezierPath& bezier = path.path();
  const engine::Transform& space = path.transform();
  for (int i = 0; i < pointsCount; ++i) {
    engine::Vec3 q = r.getPosition(i);
    // Positions local to the renderer go through world space, the common ground between its object
    // and the path's.
    if (!r.useWorldSpace) q = r.transform().transformPoint(q);
    q = space.inverseTransformPoint(q);
    if (i < bezier.numPoints()) bezier.movePoint(i, q);
    else bezier.appendSegment(q);
  }
}

void Line::updateCollider() {
  auto* edge = object().getComponent<engine::EdgeCollider2D>();
  if (!edge) return;
  std::vector<engine::Vec2> local;
  local.reserve(points.size());
  for (engine::Vec2 p : points) {
    // The edge takes points relative to this object, so the whole list is converted again on each
    // update.
    const engine::Vec3 l = transform().inverseTransformPoint({p.x, p.y, 0});
    local.emplace_back(l.x, l.y);
  }
  edge->setPoints(std::move(local));
}

void Line::fields(engine::Fields& f) {
  f("lineRenderer", lineRenderer)("curvePath", curvePath)("pointsMinDistance", pointsMinDistance)(
      "circleColliderRadius", circleColliderRadius)("points", points);
  // The count is not a field itself; loading must restore it, since AddPoint sizes the renderer
  // and picks the next index by it.
  if (f.reading()) pointsCount = static_cast<int>(points.size());
}

DRAWGUARD_COMPONENT(Line)
