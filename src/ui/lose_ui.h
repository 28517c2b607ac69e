#pragma once
// A loss screen for the scene to offer; the lose sequence itself fades to
// black and never shows it.
#include "engine/scene/component.h"

class LoseUI : public engine::Component {
 public:
  // Plays the same level again.
  void OnButtonNoThanks();
};
