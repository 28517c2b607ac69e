#include "leveltools/drawn_stroke.h"

#include <algorithm>
#include <cmath>

namespace leveltools {

engine::Vec2 DrawArea::clamp(engine::Vec2 p) const {
  return {std::clamp(p.x, left, right), std::clamp(p.y, top, bottom)};
}

StrokeShape StrokeShape::shifted(engine::Vec2 by) const {
  StrokeShape s = *this;
  for (auto& c : s.controls) c += by;
  return s;
}

namespace {

// Uniform Catmull-Rom segment from p1 to p2 at t in [0, 1].
engine::Vec2 catmullRom(engine::Vec2 p0, engine::Vec2 p1, engine::Vec2 p2, engine::Vec2 p3, float t) {
  const float t2 = t * t, t3 = t2 * t;
  return 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                 (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}

// The path densely, ends doubled so that it starts and ends on the first and last control.
std::vector<engine::Vec2> densePath(const std::array<engine::Vec2, StrokeShape::kControls>& c) {
  std::vector<engine::Vec2> pts{c.front()};
  pts.insert(pts.end(), c.begin(), c.end());
  pts.push_back(c.back());
  std::vector<engine::Vec2> out;
  constexpr int kSteps = 32;
  for (size_t i = 1; i + 2 < pts.size(); ++i)
    for (int k = (i == 1 ? 0 : 1); k <= kSteps; ++k)
      out.push_back(catmullRom(pts[i - 1], pts[i], pts[i + 1], pts[i + 2], static_cast<float>(k) / kSteps));
  return out;
}

// Stroke files keep whole hundredths of a pixel: a candidate is judged with
// exactly the points its file will replay (an attempt can turn on less).
engine::Vec2 filed(engine::Vec2 p) {
  auto round2 = [](float v) { return static_cast<float>(std::round(static_cast<double>(v) * 100.0) / 100.0); };
  return {round2(p.x), round2(p.y)};
}

}  // namespace

engine::StrokeFile toStrokeFile(const StrokeShape& shape, const DrawArea& area) {
  std::array<engine::Vec2, StrokeShape::kControls> controls;
  for (int i = 0; i < StrokeShape::kControls; ++i) controls[i] = area.clamp(shape.controls[i]);
  const std::vector<engine::Vec2> path = densePath(controls);

  engine::StrokeFile stroke;
  // Drawn as a finger would on the 720x1280 design screen, where it is judged.
  stroke.version = engine::StrokeFile::kDesignPixels;
  stroke.interval = 0.04;
  stroke.start = 0.5;
  stroke.hold = 0.05;
  stroke.points.push_back(filed(area.clamp(path.front())));
  // Walk the path and drop a sample every kSampleSpacing pixels of arc length.
  float carried = 0;
  for (size_t i = 1; i < path.size() && static_cast<int>(stroke.points.size()) < kMaxSamples; ++i) {
    engine::Vec2 a = path[i - 1];
    const engine::Vec2 b = path[i];
    float segment = glm::distance(a, b);
    while (carried + segment >= kSampleSpacing && static_cast<int>(stroke.points.size()) < kMaxSamples) {
      const float need = kSampleSpacing - carried;
      a += (b - a) * (need / segment);
      segment -= need;
      carried = 0;
      stroke.points.push_back(filed(area.clamp(a)));
    }
    carried += segment;
  }
  return stroke;
}

double releaseTime(const engine::StrokeFile& stroke) {
  const size_t n = stroke.points.size();
  return stroke.start + stroke.interval * static_cast<double>(n > 0 ? n - 1 : 0) + stroke.hold;
}

}  // namespace leveltools
