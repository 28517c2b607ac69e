#pragma once
// On a character model shown by a screen: each time it is shown, the model
// below it stands idle.
#include "engine/scene/component.h"

class PlayerUI : public engine::Component {
 public:
  void onEnable() override;
};
