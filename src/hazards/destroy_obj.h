#pragma once
// A support or cover that disappears the moment the stroke is released.
#include "core/hazard_interfaces.h"
#include "engine/scene/component.h"

class DestroyObj : public engine::Component, public IAction {
 public:
  void Action() override;
};
