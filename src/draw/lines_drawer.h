#pragma once
// Turns pointer drags into flat lines in the x-y plane, one Line each.
//
// Every frame: a press begins a line (a copy of lineTemplate under this
// object), a held pointer adds the point under it, a release ends the line.
// A line also ends where the point under the pointer touches anything on
// cantDrawOverLayer; an ended line with at least two points moves to the
// "CantDrawOver" layer, so that later lines stop at it, and one with fewer is
// destroyed.
//
// The point under the pointer: for an orthographic camera the pointer's
// screen position turned into world coordinates at screen depth 0, x and y
// kept; for a perspective camera (where depth 0 is the eye for every pixel)
// the point where the pointer's ray meets the plane z = 0.
#include "draw/line.h"
#include "engine/math/math.h"
#include "engine/render/camera.h"
#include "engine/scene/component.h"
#include "engine/scene/layer_mask.h"

class LinesDrawer : public engine::Component {
 public:
  // ---- designer fields
  engine::Ref<Line> lineTemplate;  // may be an inactive object: its copies are activated
  engine::LayerMask cantDrawOverLayer;
  LineGradient lineColor;  // not applied
  float linePointsMinDistance = 0.1f;
  float lineWidth = 0.1f;

  // ---- state
  int cantDrawOverLayerIndex = -1;  // of the layer "CantDrawOver", looked up before the first frame
  engine::Ref<Line> currentLine;
  engine::Ref<engine::Camera> cam;  // the main camera, looked up before the first frame

  void BeginDraw();
  void Draw();
  void EndDraw();

  void fields(engine::Fields& f) override;
  void onStart() override;
  void onFrame() override;

 private:
  // Where the pointer is on the drawing plane; false without a camera.
  bool pointerOnPlane(engine::Vec2& out);
  bool warnedNoCamera_ = false;
};
