/*
 * Only registers the component; its pinning logic is inline in the header.
 */
#include "hazards/rotate_bar.h"

DRAWGUARD_COMPONENT(RotateBar)
