/*
 * Enters AdsMax in the component registry; its behaviour is in the header.
 */
#include "sdk/ads/ads_max.h"

#include "engine/assets/component_registry.h"

DRAWGUARD_COMPONENT(AdsMax)
