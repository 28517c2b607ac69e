/*
 * Fills the level label once and then redraws the survival countdown on each frame. Nothing is
 * stored between frames: visibility, seconds and bar are worked out afresh from the current
 * attempt and the current level. Both buttons load the "Game" scene, the retry path after storing
 * its flag.
 */
#include "ui/game_play_ui.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "core/attempt_control.h"
#include "core/stage_controller.h"
#include "core/user_data.h"
#include "engine/scene/world.h"
#include "engine/ui/button_actions.h"
#include "sdk/base/stored_settings.h"

DRAWGUARD_COMPONENT(GamePlayUI)
DRAWGUARD_UI_METHOD(GamePlayUI, HomeButton)
DRAWGUARD_UI_METHOD(GamePlayUI, RetryButton)

void GamePlayUI::onStart() {
  if (engine::Text* label = levelText.get())
    if (UserData* user = UserData::Instance()) label->text = "LEVEL " + std::to_string(user->LevelShown());
  showCountdown();
}

// Works in whole tenths: 3.41 s is 34.1 tenths, which rounds up to 35 and reads "3.5s"; a negative
// time is held at "0.0s".
std::string GamePlayUI::countdownLabel(float secondsLeft) {
  // The small epsilon keeps a float just above a tenth (3.0000002) from showing 3.1.
  const float tenths = std::max(0.0f, std::ceil(secondsLeft * 10.0f - 1e-3f));
  return fmt::format("{:.1f}s", tenths / 10.0f);
}

void GamePlayUI::showCountdown() {
  engine::Object* panel = countdown.get();
  if (!panel) return;
  const IAttemptControl* attempt = IAttemptControl::current();
  const StageController* stage = StageController::Instance();
  const Level* level = stage ? stage->currentLevel.get() : nullptr;
  const bool running = attempt && level && attempt->inAction();
  // The panel is switched only when its state differs, not on each frame.
  if (panel->activeSelf() != running) panel->setActive(running);
  if (!running) return;
  const float total = level->timeSurviveToWin;
  const float left = std::max(total - attempt->actionSeconds(), 0.0f);
  if (engine::Text* text = countdownText.get()) text->text = countdownLabel(left);
  // With 10 s to survive and 4 s passed, 6 s are left and the bar is 0.6 full; a level without a
  // time gives an empty bar instead of a division by zero.
  if (engine::Image* bar = countdownBar.get()) bar->fillAmount = total > 0 ? left / total : 0.0f;
}

void GamePlayUI::HomeButton() { world().loadScene("Game"); }

void GamePlayUI::ResetScene() {
  storedSettings(*this).setInt(IS_LOAD_SCENE_GAME, 1);
  world().loadScene("Game");
}
