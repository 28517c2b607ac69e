#pragma once
// Adapts the main camera to the real screen once, on the first frame: levels
// are laid out for a 720x1280 portrait screen, and a taller or narrower
// screen shows proportionally more of the level instead of cutting its sides.
#include "engine/assets/fields.h"
#include "engine/render/camera.h"
#include "engine/scene/component.h"

class CameraController : public engine::Component {
 public:
  enum class TypeCamera : int { Perspective = 0, Orthograhics = 1 };

  TypeCamera typeCamera = TypeCamera::Perspective;
  float cameraPerspectiveFovdefault = 70;
  float cameraOrthograhicsFovdefault = 15;
  bool isFirstStart = false;
  engine::Ref<engine::Camera> mainCamera;

  void fields(engine::Fields& f) override {
    f("typeCamera", typeCamera)("cameraPerspectiveFovdefault", cameraPerspectiveFovdefault)
     ("cameraOrthograhicsFovdefault", cameraOrthograhicsFovdefault);
  }

  void onStart() override;
  void onFrame() override;
};
