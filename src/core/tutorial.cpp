#include "core/tutorial.h"

#include "engine/input/input.h"

DRAWGUARD_COMPONENT(Tutorial)

void Tutorial::onFrame() {
  if (hand && world().service<engine::Input>().mouseButtonDown(0)) hand->setActive(false);
}
