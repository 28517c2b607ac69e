/*
 * Registers the Facebook adapter as a component; its behaviour is in the header.
 */
#include "sdk/ads/ads_fb.h"

#include "engine/assets/component_registry.h"

DRAWGUARD_COMPONENT(AdsFB)
