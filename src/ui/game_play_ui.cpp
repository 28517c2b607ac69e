#include "ui/game_play_ui.h"

#include "core/stored_settings.h"
#include "core/user_data.h"
#include "engine/scene/world.h"
#include "engine/ui/button_actions.h"

DRAWGUARD_COMPONENT(GamePlayUI)
DRAWGUARD_UI_METHOD(GamePlayUI, HomeButton)
DRAWGUARD_UI_METHOD(GamePlayUI, RetryButton)

void GamePlayUI::onStart() {
  if (engine::Text* label = levelText.get())
    if (UserData* user = UserData::Instance()) label->text = "LEVEL " + std::to_string(user->LevelTextUi());
}

void GamePlayUI::HomeButton() { world().loadScene("Game"); }

void GamePlayUI::ResetScene() {
  storedSettings(*this).setInt(IS_LOAD_SCENE_GAME, 1);
  world().loadScene("Game");
}
