/*
 * Enters AdsIron in the component registry; its behaviour is in the header.
 */
#include "sdk/ads/ads_iron.h"

#include "engine/assets/component_registry.h"

DRAWGUARD_COMPONENT(AdsIron)
