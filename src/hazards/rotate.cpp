/*
 * Scales the turn by frame time, keeping the spin independent of frame rate.
 */
#include "hazards/rotate.h"

#include "engine/scene/world.h"

DRAWGUARD_COMPONENT(Rotate)

void Rotate::onFrame() { transform().rotate({0, speed * world().clock().deltaTime(), 0}, engine::Space::Self); }
