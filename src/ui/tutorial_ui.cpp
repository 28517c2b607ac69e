/*
 * Spends a process-wide flag so that only the first start shows the object.
 */
#include "ui/tutorial_ui.h"

#include "engine/assets/component_registry.h"
#include "engine/scene/object.h"

DRAWGUARD_COMPONENT(TutorialUI)

void TutorialUI::onStart() {
  if (isShow) {
    object().setActive(true);
    isShow = false;
  } else {
    object().setActive(false);
  }
}
