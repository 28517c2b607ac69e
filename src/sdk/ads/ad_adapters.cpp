// Every network adapter under the type name the scene data gives it.
#include "engine/assets/component_registry.h"
#include "sdk/ads/ads_admod.h"
#include "sdk/ads/ads_fb.h"
#include "sdk/ads/ads_iron.h"
#include "sdk/ads/ads_max.h"
#include "sdk/ads/ads_start.h"
#include "sdk/ads/ads_uads.h"
#include "sdk/ads/ads_vungle.h"

DRAWGUARD_COMPONENT(AdsAdmod)
DRAWGUARD_COMPONENT(AdsFB)
DRAWGUARD_COMPONENT(AdsUads)
DRAWGUARD_COMPONENT(AdsIron)
DRAWGUARD_COMPONENT(AdsStart)
DRAWGUARD_COMPONENT(AdsVungle)
DRAWGUARD_COMPONENT(AdsMax)
