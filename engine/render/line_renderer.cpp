/*
 * Holds the points of a strip and raises a version number with each edit made through the setters,
 * so that a backend can compare versions instead of points.
 */
#include "engine/render/line_renderer.h"

#include <algorithm>

#include "engine/assets/fields.h"

namespace engine {

void LineRenderer::setPositionCount(int count) {
  // A negative count is taken as zero and removes all points.
  positions_.resize(static_cast<size_t>(std::max(count, 0)), Vec3(0, 0, 0));
  ++version_;
}

void LineRenderer::setPosition(int index, Vec3 position) {
  // Returning here leaves the version alone, since no point changed.
  if (index < 0 || index >= positionCount()) return;
  positions_[static_cast<size_t>(index)] = position;
  ++version_;
}

Vec3 LineRenderer::getPosition(int index) const {
  if (index < 0 || index >= positionCount()) return {0, 0, 0};
  return positions_[static_cast<size_t>(index)];
}

void LineRenderer::setPositions(std::vector<Vec3> positions) {
  positions_ = std::move(positions);
  ++version_;
}

void LineRenderer::fields(Fields& f) {
  Renderer::fields(f);
  f("positions", positions_)("startWidth", startWidth)("endWidth", endWidth)("color", color)(
      "useWorldSpace", useWorldSpace)("loop", loop);
}

DRAWGUARD_COMPONENT(LineRenderer)

}  // namespace engine
