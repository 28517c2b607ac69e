#pragma once
// A support or cover that disappears the moment the stroke is released.
#include "core/hazard_interfaces.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

class DestroyObj : public engine::Component, public IAction {
 public:
  void Action() override { object().setActive(false); }
};
