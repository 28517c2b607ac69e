/*
 * Switches screen objects on and off and runs the win and lose sequences as routines that wait
 * without blocking the frame. A loss takes two routines: the first shows the screen and waits, the
 * second counts the loss, darkens and reloads. The flag between them lets the wait end early and
 * still starts the second one once. Level and loss counters are written before "Game" is loaded,
 * since the reload rebuilds the scene's objects.
 */
#include "ui/ui_controller.h"

#include <string>

#include "core/attempt_control.h"
#include "core/attempt_outcome.h"
#include "core/player_data.h"
#include "core/stage_controller.h"
#include "core/user_data.h"
#include "draw/draw_controller.h"
#include "engine/render/particle_effect.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button_actions.h"
#include "sdk/base/game_res.h"
#include "sdk/base/level_store_keys.h"
#include "sdk/base/stored_settings.h"
#include "ui/lose_ui.h"
#include "ui/loss_wording.h"
#include "ui/tutorial_ui.h"

DRAWGUARD_COMPONENT(UIController)
DRAWGUARD_UI_METHOD(UIController, UpgradeUi)
DRAWGUARD_UI_METHOD(UIController, OnButtonShop)
DRAWGUARD_UI_METHOD(UIController, PrevLevel)
DRAWGUARD_UI_METHOD(UIController, NextLevel)
DRAWGUARD_UI_METHOD(UIController, SetupUiBanner)
DRAWGUARD_UI_METHOD(UIController, DebugAddGold)

using vexra::sdk::GameRes;

void UIController::ActiveWinUi() { startRoutine(CoActiveWinUi()); }
void UIController::ActiveLoseUi() { startRoutine(CoActiveLoseUi()); }

engine::Routine UIController::CoActiveWinUi() {
  if (engine::Object* confetti = ConfetiEffect.get()) {
    confetti->setActive(true);
    // Effects that start by themselves when shown are already running; the rest are started here.
    for (auto* effect : confetti->getComponentsInChildren<engine::ParticleEffect>())
      if (!effect->isPlaying()) effect->play();
  }
  co_await engine::WaitSeconds{kResultDelay};
  // The win is paid as the screen becomes active, so this sequence pays nothing before the wait is
  // over.
  if (WinUi) WinUi->setActive(true);
}

engine::Routine UIController::CoActiveLoseUi() {
  // Set before the screen appears, because EndLoseWait ignores calls while the flag is false.
  loseWaiting_ = true;
  if (engine::Object* screen = LoseUi.get())
    if (LoseUI* lose = screen->getComponent<LoseUI>())
      lose->Show(lossWording(world(), world().service<AttemptOutcome>().cause()));
  // Ending the wait early does not cancel this routine. After a press at 1 s the finish starts at
  // once, and if this routine is still alive at 3 s, its own call finds the flag cleared and does
  // nothing.
  co_await engine::WaitSeconds{kResultDelay};
  EndLoseWait();
}

void UIController::EndLoseWait() {
  if (!loseWaiting_) return;
  // Cleared before the routine starts, so a repeated call cannot count the loss or load the scene
  // a second time.
  loseWaiting_ = false;
  startRoutine(CoFinishLose());
}

engine::Routine UIController::CoFinishLose() {
  // An absent counter reads 0, so the first loss stores 1.
  if (IAttemptControl* attempt = IAttemptControl::current()) attempt->countLoss();
  else storedSettings(*this).setInt(level_store::kLoseCount, storedSettings(*this).getInt(level_store::kLoseCount, 0) + 1);
  // The loss is already counted at this point, so neither path below can reload the scene without
  // it.
  engine::Image* shield = BlackShield.get();
  if (!shield) {
    // The shield is scene data; without one the reload keeps the fade's timing.
    co_await engine::WaitSeconds{kFadeSeconds};
    world().loadScene("Game");
    co_return;
  }
  // The object is switched on before the fade, as an inactive image would not be seen darkening.
  shield->object().setActive(true);
  // This routine ends once the fade is set up. The reload hangs on the tween's completion, half a
  // second later.
  world().service<engine::Tweens>().fade(*shield, 1.0f, kFadeSeconds).onComplete([this] {
    world().loadScene("Game");
  });
}

void UIController::UpgradeUi() {
  engine::Text* text = moneyText.get();
  if (!text) return;
  // Without player data the label keeps the text it had.
  if (PlayerData* data = PlayerData::Instance()) text->text = std::to_string(data->coin());
}

void UIController::SetTutorialText() {
  if (engine::Text* text = tutorialText.get()) text->object().setActive(GameRes::Level() <= 0);
}

void UIController::OnButtonShop() {
  if (ShopUi) ShopUi->setActive(true);
  if (Shop3D) Shop3D->setActive(true);
  if (MenuUi) MenuUi->setActive(false);
  if (DrawController* draw = DrawController::Instance()) draw->isShoping = true;
  if (StageController* stage = StageController::Instance())
    if (Level* level = stage->currentLevel.get()) level->object().setActive(false);
  // The first-stroke hint would show through the shop's preview; the player has moved on from it.
  if (TutorialUI* tutorial = world().findFirstActive<TutorialUI>()) tutorial->object().setActive(false);
}

void UIController::PrevLevel() {
  GameRes::setLevel(GameRes::Level() - 1);
  // The shown number is kept apart from the level counter, so it has to be moved by the same step.
  // Without UserData only the counter moves.
  if (UserData* user = UserData::Instance()) user->setLevelTextUi(user->LevelTextUi() - 1);
  world().loadScene("Game");
}

void UIController::NextLevel() {
  GameRes::setLevel(GameRes::Level() + 1);
  if (UserData* user = UserData::Instance()) user->setLevelTextUi(user->LevelTextUi() + 1);
  world().loadScene("Game");
}

void UIController::SetupUiBanner(float safeYMin) {
  for (const auto& ref : topObj) {
    engine::RectTransform* rect = ref.get();
    if (!rect) continue;
    rect->anchorMin = {0, 0};
    // Anchors are fractions of the parent: a safeYMin of 0.1 puts the top edge at 0.9, which
    // leaves the upper tenth free.
    rect->anchorMax = {1, 1 - safeYMin};
    // Zero size and position offsets discard what the scene had set, so the anchors alone decide
    // the rectangle.
    rect->sizeDelta = {0, 0};
    rect->anchoredPosition = {0, 0};
  }
}

void UIController::DebugAddGold() {
  if (PlayerData* data = PlayerData::Instance()) data->AddCoin(10000, "buy_skin_character", 0);
}
