#pragma once
// Candidate strokes as a finger would draw them: a smooth path through a few
// control points, sampled the way hand input is (even steps along the path,
// a fixed time apart). This is the one place that turns a shape into stroke
// file points, in pixels of the 720x1280 design screen; a change of the
// stroke file's units only has to touch toStrokeFile.
#include <array>
#include <vector>

#include "engine/assets/stroke_file.h"
#include "engine/math/math.h"

namespace leveltools {

// Where on the 720x1280 design screen a stroke can be drawn: the touch input
// starts a stroke only on the drawing plane, not on the menu shown before the
// first touch (settings button, level badge and start hint above `top`, the
// rate and shop buttons below `bottom`).
struct DrawArea {
  float left = 24, right = 696, top = 345, bottom = 1140;
  engine::Vec2 clamp(engine::Vec2 p) const;
};
inline constexpr DrawArea kDrawArea{};

// Four control points; the path passes through all of them (Catmull-Rom), so
// collinear points make a straight line and a bent set a curve or a hook.
struct StrokeShape {
  static constexpr int kControls = 4;
  std::array<engine::Vec2, kControls> controls{};
  StrokeShape shifted(engine::Vec2 by) const;
};

// How hand input is sampled: the shipped solutions move about 25 pixels
// every 0.04 s. Long paths are cut, so an attempt's stroke stays cheap to
// build (its collider cost grows with the square of its samples).
inline constexpr float kSampleSpacing = 25;
inline constexpr int kMaxSamples = 40;

engine::StrokeFile toStrokeFile(const StrokeShape& shape, const DrawArea& area = kDrawArea);

// Game seconds from the start of an attempt to the finger lifting.
double releaseTime(const engine::StrokeFile& stroke);

}  // namespace leveltools
