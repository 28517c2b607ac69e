/*
 * Enters AdsVungle in the component registry; its behaviour is in the header.
 */
#include "sdk/ads/ads_vungle.h"

#include "engine/assets/component_registry.h"

DRAWGUARD_COMPONENT(AdsVungle)
