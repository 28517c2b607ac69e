#pragma once
// One tile of the shop: an item by its appearance id. The tile's own image
// shows whether the item is owned, the buy buttons show only while it is
// not, and the worn mark shows while it is worn. The tile's clicks are bound
// to ShopUI by the scene data.
#include "engine/assets/fields.h"
#include "engine/scene/component.h"
#include "engine/ui/sprite.h"

class ItemShop : public engine::Component {
 public:
  int id = 0;
  engine::Sprite imageUnlocked, imageLocked;
  engine::Ref<engine::Object> buttonBuy, buttonBuyVideo, checkBuy;

  void fields(engine::Fields& f) override {
    f("id", id)("imageUnlocked", imageUnlocked)("imageLocked", imageLocked)("buttonBuy", buttonBuy)
     ("buttonBuyVideo", buttonBuyVideo)("checkBuy", checkBuy);
  }

  void onEnable() override { Setup(); }
  void onStart() override { Setup(); }

  // Owned: the unlocked image, both buy buttons hidden. Not owned: the locked
  // image (the coin button keeps what it shows); the watch-video button only
  // while an ad network can serve a rewarded ad. The worn mark follows the
  // stored selection ("CharacterId", "HairId", "HatId").
  void Setup();
};
