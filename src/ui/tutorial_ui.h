#pragma once
// The tutorial overlay: shown at the first scene start after the program
// starts (also when that attempt is lost), hidden at every later one.
#include "engine/scene/component.h"

class TutorialUI : public engine::Component {
 public:
  // Per process: true at program start, false after the first scene start.
  inline static bool isShow = true;

  void onStart() override;
};
