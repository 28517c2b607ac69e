/*
 * Projects the drop into screen pixels every frame and deactivates its object once it is outside.
 * Without a main camera the drop stays as it is.
 */
#include "hazards/bullet_rain.h"

#include "engine/assets/component_registry.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/scene/object.h"

DRAWGUARD_COMPONENT(BulletRain)

void BulletRain::onFrame() {
  engine::Camera* cam = camera_.get();
  // The cached camera is also dropped when it loses its tag.
  if (!cam || !cam->isActiveAndEnabled() || !cam->object().compareTag("MainCamera")) camera_ = cam = engine::Camera::main(world());
  if (!cam) return;
  const engine::Vec3 p = cam->worldToScreenPoint(transform().position());
  const auto& screen = world().service<engine::Screen>();
  const float w = static_cast<float>(screen.width()), h = static_cast<float>(screen.height());
  // On a screen 1920 wide, x = 1920 stays and 1920.5 hides.
  if (p.x < 0 || p.x > w || p.y < 0 || p.y > h) object().setActive(false);
}
