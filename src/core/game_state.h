#pragma once
// The state of one level attempt, held by the game controller and read by the
// drawing input, the hazards and the screens.
#include <cstdint>

enum class GameState : std::int32_t {
  MENU = 0,      // a fresh game controller, before its first frame
  DRAW = 1,      // the level is loaded and the one stroke may be drawn
  ACTION = 2,    // the stroke is released, hazards run, the survival timer counts
  COMPLETE = 3,  // won or lost; nothing more is drawn or timed until the next load
};
