/*
 * Places the stage on the main camera's axis and fits the preview into a screen rectangle. Place
 * first moves and turns the stage, then measures the rectangle in world units at the same distance
 * and derives the model's scale and position from it. Nothing accumulates between calls, so it can
 * run every frame.
 */
#include "ui/shop/shop_stage.h"

#include <algorithm>

#include "engine/assets/component_registry.h"
#include "engine/render/camera.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"

DRAWGUARD_COMPONENT(ShopStage)

void ShopStage::Place() {
  engine::Camera* camera = engine::Camera::main(world());
  if (!camera) return;
  const engine::Transform& eye = camera->transform();
  transform().setPosition(eye.position() + eye.forward() * distance);
  transform().setRotation(eye.rotation());

  engine::Object* model = preview.get();
  engine::RectTransform* area = previewArea.get();
  if (!model || !area || modelHeight <= 0 || modelWidth <= 0) return;
  const engine::PixelRect r = area->screenRect();
  const float midX = r.x + r.width / 2;
  const engine::Vec3 bottom = camera->screenToWorldPoint({midX, r.y, distance});
  const engine::Vec3 top = camera->screenToWorldPoint({midX, r.y + r.height, distance});
  const engine::Vec3 side = camera->screenToWorldPoint({r.x + r.width, r.y, distance});
  const float height = glm::length(top - bottom), width = 2 * glm::length(side - bottom);
  // The tighter limit wins. For an area 4 high and 3 wide with the default sizes, min(4 / 2, 3 /
  // 1.2) is 2, times 0.85 gives scale 1.7, and `spare` becomes (4 - 3.4) / 2 = 0.3.
  const float scale = std::max(0.0f, fill * std::min(height / modelHeight, width / modelWidth));
  // Centred in the area: the feet sit above its bottom edge by half the height the model leaves free.
  const engine::Vec3 up = eye.up();
  const float spare = (height - scale * modelHeight) / 2;
  // Set after the stage has moved, since moving a parent would carry the model away from this
  // spot.
  model->transform.setPosition(bottom + up * spare);
  model->transform.localScale = {scale, scale, scale};
}
