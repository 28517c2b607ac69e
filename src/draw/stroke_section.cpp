/*
 * Builds the section in two steps: sideVector gives the unit direction across the stroke, and
 * corners spreads the half sizes from the point along it and along z.
 */
#include "draw/stroke_section.h"

#include <cmath>

namespace stroke_section {

using engine::Vec3;

Vec3 sideVector(Vec3 direction) {
  const Vec3 turned(-direction.y, direction.x, 0.0f);
  const float length = std::sqrt(turned.x * turned.x + turned.y * turned.y);
  // Written as a negation so that a NaN length also gives zero.
  if (!(length > 0.00001f)) return Vec3(0, 0, 0);
  return turned / length;
}

std::array<Vec3, 4> corners(Vec3 point, Vec3 side, float halfWidth, float halfDepth) {
  const Vec3 across = side * halfWidth;
  const Vec3 thick(0, 0, halfDepth);
  return {point + across + thick, point + across - thick, point - across + thick,
          point - across - thick};
}

}  // namespace stroke_section
