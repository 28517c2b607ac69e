/*
 * Derives the look of one tile from stored state: ownership from the settings store, the worn mark
 * from PlayerData. Setup only reads that state, so it can be repeated after a purchase or a change
 * of selection.
 */
#include "ui/shop/item_shop.h"

#include "core/player_data.h"
#include "engine/assets/component_registry.h"
#include "engine/scene/object.h"
#include "engine/ui/image.h"
#include "sdk/ads/ads_helper.h"
#include "sdk/base/stored_settings.h"
#include "ui/shop/shop_keys.h"

DRAWGUARD_COMPONENT(ItemShop)

void ItemShop::Setup() {
  const bool owned = storedSettings(*this).getInt(shop_keys::owned(id), 0) != 0;
  engine::Image* image = object().getComponent<engine::Image>();
  // A watch-video button is offered only while some ad network can serve a rewarded ad.
  const AdsHelper* ads = AdsHelper::Instance();
  if (buttonBuyVideo) buttonBuyVideo->setActive(!owned && ads && ads->canServeRewarded());
  if (owned) {
    if (image) image->sprite = imageUnlocked;
    if (buttonBuy) buttonBuy->setActive(false);
  } else if (image) {
    image->sprite = imageLocked;
  }
  if (!checkBuy) return;
  const PlayerData* data = PlayerData::Instance();
  // Hair ids start at 6 and hat ids at 12, so the tile can compare its id with all three without
  // knowing its kind.
  const bool worn = data && (id == data->CharacterId() || id == data->HairId() || id == data->HatId());
  checkBuy->setActive(worn);
}
