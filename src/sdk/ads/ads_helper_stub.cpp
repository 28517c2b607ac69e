/*
 * Keeps the latest country code and logs it with the fixed "default" region.
 */
#include "sdk/ads/ads_helper_stub.h"

#include "engine/scene/world.h"
#include "sdk/services/game_helper.h"

AdsHelper* AdsHelper::Instance() {
  static AdsHelper standIn;
  return &standIn;
}

void AdsHelper::configWithRegion() {
  GameHelper* helper = GameHelper::Instance();
  lastCountry_ = helper ? helper->countryCode : "";
  engine::World* world = engine::World::current();
  // The country is already stored here, so lastCountry() is current even without a world.
  if (!world) return;
  world->log().info("ads helper cf ads=" + lastCountry_);
  world->log().info("ads helper cf2 ads=default");
}
