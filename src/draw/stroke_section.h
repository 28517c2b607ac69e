#pragma once
// The rectangular cross-section of the drawn stroke. The stroke lies in the
// world x-y plane and z is its thickness; a section at point P with unit side
// vector n, half width h and half depth d has its corners always in the order
//   0: P + n*h + d*z   1: P + n*h - d*z   2: P - n*h + d*z   3: P - n*h - d*z
// which the tube and box index lists rely on.
#include <array>

#include "engine/math/math.h"

namespace stroke_section {

// The direction turned a quarter turn counter-clockwise in the x-y plane (its z
// ignored), of unit length; zero when the direction has no x-y length to speak
// of, which collapses the section to a line along z.
engine::Vec3 sideVector(engine::Vec3 direction);

std::array<engine::Vec3, 4> corners(engine::Vec3 point, engine::Vec3 side, float halfWidth,
                                    float halfDepth);

}  // namespace stroke_section
