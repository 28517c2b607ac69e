#pragma once
// What ended an attempt, in words for the loss screen. The character reports
// how it was lost ("attack", "trigger", "tilt", "fall"); for an attack or a
// deadly touch the hazard nearest the character at that moment says what
// kind of attack or touch it was.
#include <string>

#include "engine/scene/world.h"

// One line, such as "Stung by a bee!", for the outcome `cause` in `world`.
std::string lossWording(engine::World& world, const std::string& cause);
