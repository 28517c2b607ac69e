#pragma once
// On a character model shown by a screen: each time it is shown, the model
// below it stands idle.
#include "engine/render/animator.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

class PlayerUI : public engine::Component {
 public:
  void onEnable() override {
    if (auto* animator = object().getComponentInChildren<engine::Animator>()) animator->play("Idle");
  }
};
