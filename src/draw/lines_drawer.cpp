/*
 * Runs one pointer drag at a time, with currentLine as its whole state: BeginDraw sets it, Draw
 * feeds it and may end it, and EndDraw clears it. onStart has to come first, since Draw needs the
 * camera and EndDraw the layer index looked up there.
 */
#include "draw/lines_drawer.h"

#include <cmath>

#include "engine/assets/component_registry.h"
#include "engine/assets/fields.h"
#include "engine/input/input.h"
#include "engine/physics2d/physics2d.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

namespace {
constexpr const char* kCantDrawOver = "CantDrawOver";
// The forbidden-area test: a circle of a third of the line width, cast with
// no direction over a length of 1 (an overlap test at the point).
constexpr float kProbeWidthFraction = 1.0f / 3.0f;
}  // namespace

void LinesDrawer::fields(engine::Fields& f) {
  f("lineTemplate", lineTemplate)("cantDrawOverLayer", cantDrawOverLayer)("lineColor", lineColor)(
      "linePointsMinDistance", linePointsMinDistance)("lineWidth", lineWidth);
}

void LinesDrawer::onStart() {
  // A negative index stands for a missing layer; EndDraw then leaves finished lines on the layer
  // their copy came with.
  cantDrawOverLayerIndex = world().layers().index(kCantDrawOver);
  if (cantDrawOverLayerIndex < 0)
    world().log().warning(std::string("the scene defines no layer \"") + kCantDrawOver +
                          "\": finished lines will not stop others");
  cam = engine::Camera::main(world());
}

void LinesDrawer::onFrame() {
  const engine::Input& input = world().service<engine::Input>();
  if (input.mouseButtonDown(0)) BeginDraw();
  // Tested after the press, so a new line gets its first point in the same frame, and before the
  // release, so even a quick click is measured once. Draw may itself end the line; a release then
  // finds nothing left to end.
  if (currentLine) Draw();
  if (input.mouseButtonUp(0)) EndDraw();
}

void LinesDrawer::BeginDraw() {
  // A line still open (its release never came) ends before the next begins.
  if (currentLine) EndDraw();
  Line* templ = lineTemplate.get();
  if (!templ) {
    world().log().warning("LinesDrawer: no lineTemplate to draw with");
    return;
  }
  engine::Object* copy = world().instantiate(templ->object(), &object());
  copy->setActive(true);
  currentLine = copy->getComponent<Line>();
  currentLine->SetPointsMinDistance(linePointsMinDistance);
  currentLine->SetLineWidth(lineWidth);
}

void LinesDrawer::Draw() {
  engine::Vec2 p;
  if (!pointerOnPlane(p)) return;
  const uint32_t mask = cantDrawOverLayer.resolve(world().layers());
  // With the default width of 0.1 the radius is about 0.033. The test comes before AddPoint, so a
  // touching point never becomes part of the line.
  auto hit = world().service<engine::Physics2D>().circleCast(p, lineWidth * kProbeWidthFraction, {0, 0}, 1, mask);
  if (hit) EndDraw();
  else currentLine->AddPoint(p);
}

void LinesDrawer::EndDraw() {
  Line* line = currentLine.get();
  if (!line) return;
  if (line->pointsCount < 2) {
    world().destroy(&line->object());
  } else if (cantDrawOverLayerIndex >= 0) {
    // Set only at the end: the edge collider follows the points while drawing, so on a layer in
    // the mask the line would be stopped by its own last point.
    line->object().setLayer(cantDrawOverLayerIndex);
  }
  currentLine.reset();
}

bool LinesDrawer::pointerOnPlane(engine::Vec2& out) {
  const engine::Camera* camera = cam.get();
  if (!camera) {
    if (!warnedNoCamera_) {
      // This runs every frame of a drag, so the flag keeps the log to a single warning.
      warnedNoCamera_ = true;
      world().log().warning("LinesDrawer: no main camera; nothing is drawn");
    }
    return false;
  }
  const engine::Vec2 pixel = world().service<engine::Input>().pointerPosition();
  if (camera->orthographic) {
    const engine::Vec3 w = camera->screenToWorldPoint({pixel.x, pixel.y, 0});
    out = {w.x, w.y};
    return true;
  }
  const engine::Ray ray = camera->screenPointToRay(pixel);
  if (std::abs(ray.direction.z) < 1e-6f) return false;  // looking along the plane
  // Solves origin.z + t * direction.z = 0. From z = -10 with direction z 0.8, t is 12.5.
  const float t = -ray.origin.z / ray.direction.z;
  const engine::Vec3 w = ray.point(t);
  out = {w.x, w.y};
  return true;
}

DRAWGUARD_COMPONENT(LinesDrawer)
