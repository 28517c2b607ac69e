#include "ui/lose_ui.h"

#include "engine/assets/component_registry.h"
#include "engine/scene/world.h"
#include "engine/ui/button_actions.h"

DRAWGUARD_COMPONENT(LoseUI)
DRAWGUARD_UI_METHOD(LoseUI, OnButtonNoThanks)

void LoseUI::OnButtonNoThanks() { world().loadScene("Game"); }
