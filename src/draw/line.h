#pragma once
// One line of the line drawer: its accepted points, drawn by a line renderer
// and mirrored into a curve path along which a tube mesh is generated once
// the line has six points.
//
// Points are world x-y positions (z = 0). The renderer is expected to draw
// in world space; the path and the 2D edge collider (both optional) take the
// points in their own objects' space, so a line stays where it was drawn
// wherever its object stands. The edge collider follows every accepted
// point; it is what makes a finished line, once on the "CantDrawOver" layer,
// stop later lines.
#include <vector>

#include "engine/math/math.h"
#include "engine/path/curve_path.h"
#include "engine/render/line_renderer.h"
#include "engine/scene/component.h"

// A colour gradient as designers set it: colours at times in 0..1. The line
// drawer accepts one and does not apply it.
struct LineGradient {
  std::vector<engine::Color> colors;
  std::vector<float> times;
  void fields(engine::Fields& f) { f("colors", colors)("times", times); }
};

class Line : public engine::Component {
 public:
  // ---- designer fields
  engine::Ref<engine::LineRenderer> lineRenderer;  // none: the one on this object
  engine::Ref<engine::CurvePath> curvePath;        // none: the one on this object
  float pointsMinDistance = 0.1f;
  float circleColliderRadius = 0;  // half the line width; nothing reads it

  // ---- state
  std::vector<engine::Vec2> points;
  int pointsCount = 0;

  void AddPoint(engine::Vec2 newPoint);
  // The renderer's last position in x-y, or (0, 0) when it holds none.
  engine::Vec2 GetLastPoint() const;
  void SetPointsMinDistance(float distance) { pointsMinDistance = distance; }
  void SetLineWidth(float width) { circleColliderRadius = width * 0.5f; }
  void UsePhysics(bool) {}
  void SetLineColor(const LineGradient&) {}

  void fields(engine::Fields& f) override;

 private:
  engine::LineRenderer* renderer() const;
  engine::CurvePath* path() const;
  void mirrorIntoPath(engine::CurvePath& path, const engine::LineRenderer& renderer);
  void updateCollider();
};
