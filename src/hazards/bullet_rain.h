#pragma once
// A raindrop from a cloud or a pond. It hides itself once the main camera
// sees it outside the screen (a point on the border still counts as inside);
// a hidden drop goes back to the pool for the next spawn.
#include "engine/render/camera.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

class BulletRain : public engine::Component {
 public:
  void onFrame() override;

 private:
  // The main camera, looked up again only once it is gone or stops drawing.
  engine::Ref<engine::Camera> camera_;
};
