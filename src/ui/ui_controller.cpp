#include "ui/ui_controller.h"

#include "core/game_master.h"
#include "core/game_res.h"
#include "core/user_data.h"

DRAWGUARD_COMPONENT(UIController)

using vexra::sdk::GameRes;

void UIController::ActiveWinUi() { startRoutine(CoActiveWinUi()); }
void UIController::ActiveLoseUi() { startRoutine(CoActiveLoseUi()); }

engine::Routine UIController::CoActiveWinUi() {
  if (ConfetiEffect) ConfetiEffect->setActive(true);
  co_await engine::WaitSeconds{kResultDelay};
  if (WinUi) WinUi->setActive(true);
}

engine::Routine UIController::CoActiveLoseUi() {
  co_await engine::WaitSeconds{kResultDelay};
  if (GameMaster* gm = GameMaster::Instance()) {
    int lost = gm->loseCount();
    gm->setLoseCount(lost == 0 ? 1 : lost + 1);
  }
  if (BlackShield) BlackShield->setActive(true);
  co_await engine::WaitSeconds{kFadeSeconds};
  world().loadScene("Game");
}

void UIController::PrevLevel() {
  GameRes::setLevel(GameRes::Level() - 1);
  if (UserData* user = UserData::Instance()) user->setLevelTextUi(user->LevelTextUi() - 1);
  world().loadScene("Game");
}

void UIController::NextLevel() {
  GameRes::setLevel(GameRes::Level() + 1);
  if (UserData* user = UserData::Instance()) user->setLevelTextUi(user->LevelTextUi() + 1);
  world().loadScene("Game");
}
