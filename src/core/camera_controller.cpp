/*
 * Looks up the main camera at start, then multiplies its default view size on the first frame by a
 * factor taken from the screen's shape.
 */
#include "core/camera_controller.h"

#include "engine/platform/screen.h"

DRAWGUARD_COMPONENT(CameraController)

void CameraController::onStart() { mainCamera = engine::Camera::main(world()); }

void CameraController::onFrame() {
  if (isFirstStart) return;
  isFirstStart = true;
  engine::Camera* cam = mainCamera.get();
  if (!cam) return;
  auto& screen = world().service<engine::Screen>();
  // A 1080x2400 screen gives 1.875 / 1.5 = 1.25, so a default size of 15 becomes 18.75; at
  // 720x1280 k is 1.
  const float k = (static_cast<float>(screen.height()) / 1280.0f) / (static_cast<float>(screen.width()) / 720.0f);
  switch (typeCamera) {
    case TypeCamera::Orthograhics: cam->orthographicSize = k * cameraOrthograhicsFovdefault; break;
    case TypeCamera::Perspective: cam->fieldOfView = k * cameraPerspectiveFovdefault; break;
  }
}
