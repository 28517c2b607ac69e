#pragma once
// A bar on a hinge: every frame `objRotate` is put back where it stood before
// the first frame, so physics or animation can turn it but never move it.
#include "engine/assets/fields.h"
#include "engine/math/math.h"

class RotateBar : public engine::Component {
 public:
  engine::Ref<engine::Object> objRotate;
  engine::Vec3 prevPos{0, 0, 0};  // the pinned world position

  void fields(engine::Fields& f) override { f("objRotate", objRotate); }
  void onStart() override {
    if (objRotate) prevPos = objRotate->transform.position();
  }
  void onFrame() override {
    if (objRotate) objRotate->transform.setPosition(prevPos);
  }
};
