#pragma once
// A hint in the scene: the pointing hand goes away at the first press.
#include "engine/assets/fields.h"
#include "engine/scene/component.h"

class Tutorial : public engine::Component {
 public:
  engine::Ref<engine::Object> hand;
  void fields(engine::Fields& f) override { f("hand", hand); }
  void onFrame() override;
};
