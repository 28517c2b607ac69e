#pragma once
// One finger on the screen as a frame sees it. Positions are pixels with the
// origin at the bottom-left corner of the screen.
#include "engine/math/math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  Vec2 position{0, 0};
  Vec2 deltaPosition{0, 0};  // movement since the previous frame
};

}  // namespace engine
