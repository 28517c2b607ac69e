#pragma once
// The in-game screen, shown from the first stroke on: the level label, the
// home and retry buttons (bound by the scene data), and from the stroke's
// release to the end of the attempt the time left to survive, as a
// shrinking bar and seconds.
#include <string>

#include "engine/assets/fields.h"
#include "engine/scene/component.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

class GamePlayUI : public engine::Component {
 public:
  engine::Ref<engine::Text> levelText;
  engine::Ref<engine::Object> countdown;      // shown only while the survival timer runs
  engine::Ref<engine::Image> countdownBar;    // fill = share of the time left
  engine::Ref<engine::Text> countdownText;    // e.g. "3.4s"
  const std::string IS_LOAD_SCENE_GAME = "isLoadSceneGame";

  void fields(engine::Fields& f) override {
    f("levelText", levelText)("countdown", countdown)("countdownBar", countdownBar)("countdownText", countdownText);
  }

  void onStart() override;
  void onFrame() override { showCountdown(); }

  void HomeButton();
  void RetryButton() { ResetScene(); }
  // Stores 1 under "isLoadSceneGame" (read by nothing) and plays the level again.
  void ResetScene();

  // The seconds left in tenths, rounded up so that "0.0s" never shows before the end.
  static std::string countdownLabel(float secondsLeft);

 private:
  void showCountdown();
};
