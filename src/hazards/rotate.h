#pragma once
// Spins its object about its own vertical (local y) axis at `speed` degrees
// per second of game time, in every game state.
#include "engine/assets/fields.h"
#include "engine/scene/world.h"

class Rotate : public engine::Component {
 public:
  float speed = 1;

  void fields(engine::Fields& f) override { f("speed", speed); }
  void onFrame() override { transform().rotate({0, speed * world().clock().deltaTime(), 0}, engine::Space::Self); }
};
