/*
 * Shows the loss text and carries out the two buttons: trying again asks UIController to end its
 * wait, or reloads "Game" itself when there is no controller, while declining reloads directly.
 */
#include "ui/lose_ui.h"

#include "engine/assets/component_registry.h"
#include "engine/scene/world.h"
#include "engine/ui/button_actions.h"
#include "ui/ui_controller.h"

DRAWGUARD_COMPONENT(LoseUI)
DRAWGUARD_UI_METHOD(LoseUI, OnButtonTryAgain)
DRAWGUARD_UI_METHOD(LoseUI, OnButtonNoThanks)

void LoseUI::Show(const std::string& wording) {
  if (engine::Text* text = causeText.get()) text->text = wording;
  object().setActive(true);
}

void LoseUI::OnButtonTryAgain() {
  if (UIController* ui = UIController::Instance()) ui->EndLoseWait();
  else world().loadScene("Game");
}

void LoseUI::OnButtonNoThanks() { world().loadScene("Game"); }
