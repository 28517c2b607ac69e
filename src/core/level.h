#pragma once
// The root component of every level asset: where its hazards live and how
// long the character must survive.
#include "engine/assets/fields.h"
#include "engine/scene/component.h"

class Level : public engine::Component {
 public:
  engine::Ref<engine::Object> Obstacles;
  float timeSurviveToWin = 0;

  void fields(engine::Fields& f) override {
    f("Obstacles", Obstacles)("timeSurviveToWin", timeSurviveToWin);
  }
};
