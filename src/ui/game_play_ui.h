#pragma once
// The in-game screen, shown from the first stroke on: the level label and
// the home and retry buttons (bound by the scene data).
#include <string>

#include "engine/assets/fields.h"
#include "engine/scene/component.h"
#include "engine/ui/text.h"

class GamePlayUI : public engine::Component {
 public:
  engine::Ref<engine::Text> levelText;
  const std::string IS_LOAD_SCENE_GAME = "isLoadSceneGame";

  void fields(engine::Fields& f) override { f("levelText", levelText); }

  void onStart() override;

  void HomeButton();
  void RetryButton() { ResetScene(); }
  // Stores 1 under "isLoadSceneGame" (read by nothing) and plays the level again.
  void ResetScene();
};
