#pragma once
// An object held in place (kinematic, no gravity, as the scene places it)
// until the stroke is released, then dropped; it freezes where it is if the
// level is won.
#include "core/hazard_interfaces.h"
#include "engine/scene/component.h"

class FallObj : public engine::Component, public IAction {
 public:
  void Action() override;
  void onFrame() override;
};
