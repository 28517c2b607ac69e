#pragma once
// The shop's 3D preview stage (on Shop3D). While shown it sits in front of
// the main camera, turned like it, so that its children (a backdrop that
// hides the level's scene behind it, the preview character) are seen from
// the front. The preview character is fitted into the screen rectangle of
// `previewArea`, a rectangle of the shop screen left free for it: feet at
// its bottom, centred, as tall as `fill` of it allows.
#include "engine/assets/fields.h"
#include "engine/scene/component.h"
#include "engine/ui/rect_transform.h"

class ShopStage : public engine::Component {
 public:
  engine::Ref<engine::RectTransform> previewArea;
  engine::Ref<engine::Object> preview;
  float distance = 5;      // from the camera to the preview, world units
  float modelHeight = 2;   // the preview's height at scale 1, hat included
  float modelWidth = 1.2f; // its width at scale 1
  float fill = 0.85f;      // fraction of the area the preview may take

  void fields(engine::Fields& f) override {
    f("previewArea", previewArea)("preview", preview)("distance", distance)("modelHeight", modelHeight)
     ("modelWidth", modelWidth)("fill", fill);
  }

  void onEnable() override { Place(); }
  // Every frame, so the stage follows a camera or screen that changes.
  void onLateFrame() override { Place(); }

  void Place();
};
