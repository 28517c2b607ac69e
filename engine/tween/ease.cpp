/*
 * Clamps t and settles both ends first, so the curves handle only what lies strictly between.
 */
#include "engine/tween/ease.h"

#include <algorithm>

namespace engine {

float evaluate(Ease ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: {
      const float u = 1 - t;
      return 1 - u * u * u;
    }
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4 * t * t * t;
      // At t = 0.75, u is 0.5 and the result 1 - 0.125 / 2 = 0.9375.
      const float u = -2 * t + 2;
      return 1 - u * u * u / 2;
    }
    case Ease::OutBack: {
      constexpr float c1 = 1.70158f;
      constexpr float c3 = c1 + 1;
      const float u = t - 1;
      // At t = 0.5 this is already about 1.088, past the end value.
      return 1 + c3 * u * u * u + c1 * u * u;
    }
  }
  return t;
}

}  // namespace engine
