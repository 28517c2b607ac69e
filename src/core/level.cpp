/*
 * Registers the level root component under its class name.
 */
#include "core/level.h"

DRAWGUARD_COMPONENT(Level)
