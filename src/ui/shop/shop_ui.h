#pragma once
// The appearance shop screen: three tabs (skins, hair, hats), one item grid
// per tab, a buy path and a watch-video path, and the not-enough-coins popup.
//
// Every item costs kPrice coins and stays owned once bought. Items 0, 6 and
// 12 (the default skin, hair and hat) are owned from the start: the screen
// stores that when it is created. Picking, buying or clicking an owned item
// dresses the preview character (PlayerShop), which stores the selection that
// the playing character wears in the next level.
//
// Affordability is read from the SDK gold counter (GameRes.Gold), which
// moves with every coin change but starts at 0; the deduction goes through
// PlayerData.AddCoin like every coin change.
//
// The video path unlocks nothing: no ad is ever shown in this game.
#include <string>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/scene/component.h"
#include "engine/ui/text.h"

class ShopUI : public engine::Component {
 public:
  static constexpr int kPrice = 1000;
  static constexpr int kTabs = 3;

  inline static engine::Ref<ShopUI> instance;

  engine::Ref<engine::Object> popupYesNo;        // confirmation; the shop buys without asking
  engine::Ref<engine::Object> popupEnoughMoney;  // not enough coins
  std::vector<engine::Ref<engine::Object>> ContentSelected;  // per tab: selected marker; its parent is the tab button
  std::vector<engine::Ref<engine::Object>> item;             // per tab: the item grid
  engine::Ref<engine::Text> popupYesNoText;
  bool isWatchAds = false;  // the pending unlock came from a watch-video button
  int idBuy = 0;            // the item being bought

  void fields(engine::Fields& f) override {
    f("popupYesNo", popupYesNo)("popupEnoughMoney", popupEnoughMoney)("ContentSelected", ContentSelected)
     ("item", item)("popupYesNoText", popupYesNoText)("isWatchAds", isWatchAds)("idBuy", idBuy);
  }

  // Becomes the live shop and makes sure the default items are owned.
  void onCreate() override;
  // Each time the screen is shown, and once more before its first frame:
  // the stored tab is opened.
  void onEnable() override { SetUpShop(); }
  void onStart() override { SetUpShop(); }

  // Stored properties.
  int ShopTypeId() const;
  void setShopTypeId(int tab);
  int currentSkinPlayerId() const;
  int currentHairPlayerId() const;
  int currentHatPlayerId() const;
  bool isOwned(int id) const;

  // Handlers bound by the scene data (item handlers get the tile's id).
  void OnButtonItem(int id);      // pick an owned item; a locked one does nothing
  void OnButtonBuy(int id);       // pick if owned, else buy when the gold allows, else the popup
  void OnButtonBuyVideo(int id);  // pick if owned, else nothing is unlocked
  void ButtonYes();               // completes the pending purchase
  void ButtonNo();                // hides the confirmation
  void ButtonClose();             // hides the not-enough-coins popup
  void OnButtonChangeType(int id);
  void OnButtonBack();            // back to the menu and the level, whose character wears the choice

 private:
  void SetUpShop();
  // Wears `id` as the open tab's kind and refreshes every tile.
  void Select(int id);
  // Wears `id` as the open tab's kind; false for a tab that has no kind.
  bool Wear(int id);
  void RefreshTiles();
  // Shows or hides a tab's marker and grid; the tab button's own image shows while unselected.
  void ShowTab(int tab, bool selected);
  int readInt(const char* key, int fallback) const;
  void writeInt(const std::string& key, int value);
};
