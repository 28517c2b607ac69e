#pragma once
// Hides its object `seconds` of game time after it is shown, each time it is
// shown: the short life of an explosion's deadly blast.
#include "engine/assets/fields.h"

class TimedHide : public engine::Component {
 public:
  float seconds = 0.3f;

  void fields(engine::Fields& f) override { f("seconds", seconds); }
  void onEnable() override;
};
