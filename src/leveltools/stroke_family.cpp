/*
 * Builds a random stroke as control points, then slides it into the drawable area. The overload
 * without a kind picks one and passes it on; the other draws a centre, places the points with the
 * line or arc helper or one by one, and ends in fitted. Every draw comes from the caller's
 * generator, so adding or removing one changes the strokes that follow from the same seed.
 */
#include "leveltools/stroke_family.h"

#include <algorithm>
#include <cmath>

namespace leveltools {

namespace {

constexpr float kPi = 3.14159265f;

float uniform(std::mt19937_64& rng, float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }

engine::Vec2 direction(float angle) { return {std::cos(angle), std::sin(angle)}; }

// Points along a circle arc around `centre` (y down, as on the screen).
StrokeShape arc(engine::Vec2 centre, float radius, float from, float span) {
  StrokeShape s;
  for (int i = 0; i < StrokeShape::kControls; ++i)
    s.controls[i] = centre + radius * direction(from + span * static_cast<float>(i) / (StrokeShape::kControls - 1));
  return s;
}

StrokeShape line(engine::Vec2 centre, float length, float angle) {
  StrokeShape s;
  // With four controls the factors are -1/2, -1/6, 1/6 and 1/2, so a length of 300 puts points 150
  // and 50 pixels either side of the centre.
  for (int i = 0; i < StrokeShape::kControls; ++i)
    s.controls[i] = centre + (length * (static_cast<float>(i) / (StrokeShape::kControls - 1) - 0.5f)) * direction(angle);
  return s;
}

// Moves the whole shape (never bends it) so that it lies inside the area.
StrokeShape fitted(StrokeShape s, const DrawArea& area) {
  engine::Vec2 lo = s.controls[0], hi = s.controls[0];
  for (auto c : s.controls) {
    lo = glm::min(lo, c);
    hi = glm::max(hi, c);
  }
  engine::Vec2 by{0, 0};
  if (lo.x < area.left) by.x = area.left - lo.x;
  // Tests the edge as already moved, but replaces the shift instead of adding to it, because hi.x
  // is still the unmoved edge.
  if (hi.x + by.x > area.right) by.x = area.right - hi.x;
  if (lo.y < area.top) by.y = area.top - lo.y;
  if (hi.y + by.y > area.bottom) by.y = area.bottom - hi.y;
  s = s.shifted(by);
  for (auto& c : s.controls) c = area.clamp(c);  // rounding only: the shape already fits
  return s;
}

}  // namespace

StrokeShape plausibleStroke(StrokeKind kind, std::mt19937_64& rng, const DrawArea& area) {
  const engine::Vec2 centre{uniform(rng, area.left, area.right), uniform(rng, area.top, area.bottom)};
  StrokeShape s;
  switch (kind) {
    case StrokeKind::Line:
      s = line(centre, uniform(rng, 120, 600), uniform(rng, 0, kPi));
      break;
    case StrokeKind::Wall:
      s = line(centre, uniform(rng, 120, 500), kPi / 2 + uniform(rng, -0.26f, 0.26f));
      break;
    case StrokeKind::Arc: {
      const float span = uniform(rng, kPi / 3, kPi);
      s = arc(centre, uniform(rng, 80, 350), uniform(rng, 0, 2 * kPi), span);
      break;
    }
    case StrokeKind::Dome: {
      // Opening downwards, over the centre: from the left end across the top.
      const float tilt = uniform(rng, -0.35f, 0.35f);
      // With y down, angles from pi to 2 pi lie above the centre: untilted at radius 100, the
      // offsets run (-100, 0), about (-50, -87) and (50, -87), then (100, 0).
      s = arc(centre, uniform(rng, 80, 300), kPi + tilt, kPi);
      break;
    }
    case StrokeKind::Bridge: {
      // Long and nearly level, its middle sagging a little or bowed up.
      s = line(centre, uniform(rng, 300, 650), uniform(rng, -0.1f, 0.1f));
      const float sag = uniform(rng, -15, 40);
      s.controls[1].y += sag;
      s.controls[2].y += sag;
      break;
    }
    case StrokeKind::Hook: {
      const float angle = uniform(rng, 0, 2 * kPi), length = uniform(rng, 120, 400);
      // The last piece turns 90 to 150 degrees to either side, so it never carries straight on.
      const float turn = uniform(rng, kPi / 2, kPi * 5 / 6) * (uniform(rng, 0, 1) < 0.5f ? -1.0f : 1.0f);
      const float curl = uniform(rng, 50, 150);
      s.controls[0] = centre;
      s.controls[1] = centre + length * 0.5f * direction(angle);
      s.controls[2] = centre + length * direction(angle);
      s.controls[3] = s.controls[2] + curl * direction(angle + turn);
      break;
    }
  }
  return fitted(s, area);
}

StrokeShape plausibleStroke(std::mt19937_64& rng, const DrawArea& area) {
  // 0 to 4 spans Line to Wall and leaves out Bridge, which is 5, so this depends on the enum's
  // order.
  const auto kind = static_cast<StrokeKind>(std::uniform_int_distribution<int>(0, 4)(rng));
  return plausibleStroke(kind, rng, area);
}

}  // namespace leveltools
