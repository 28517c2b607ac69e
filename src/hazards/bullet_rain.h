#pragma once
// A raindrop from a cloud or a pond. It hides itself once the main camera
// sees it outside the screen (a point on the border still counts as inside);
// a hidden drop goes back to the pool for the next spawn.
#include "engine/scene/component.h"

class BulletRain : public engine::Component {
 public:
  void onFrame() override;
};
