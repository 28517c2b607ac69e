/*
 * Tracks each axis's extremes as vertices arrive, keeping the coordinate beside the value
 * compared.
 */
#include "engine/physics/detail/triangle_bounds.h"

#include <cmath>

namespace engine::detail {

void TriangleBounds::add(const btVector3& v) {
  for (int i = 0; i < 3; ++i) {
    const btScalar c = v[i];
    if (!(std::abs(c) < btScalar(BT_LARGE_FLOAT))) usable_ = false;  // false for a NaN too
    if (c > high_[i]) {
      high_[i] = c;
      atHigh_[i] = c;
    }
    // The minimum is found as the largest -c: after 2 and -3, low_ is 3 and atLow_ is -3.
    if (-c > low_[i]) {
      low_[i] = -c;
      atLow_[i] = c;
    }
  }
}

btVector3 TriangleBounds::max() const {
  // Adding even a zero margin turns -0 into +0, which a bit-exact box depends on.
  const btScalar margin = 0;
  return btVector3(atHigh_[0] + margin, atHigh_[1] + margin, atHigh_[2] + margin);
}

btVector3 TriangleBounds::min() const {
  const btScalar margin = 0;
  return btVector3(atLow_[0] - margin, atLow_[1] - margin, atLow_[2] - margin);
}

}  // namespace engine::detail
