/*
 * Runs the shop screen from clicks to stored state. The open tab, ownership and current ids live
 * in the settings store, and the open tab decides which kind an id is worn as. Clicks on owned
 * items go through Select; for a purchase OnButtonBuy fills `idBuy` and `isWatchAds` and calls
 * ButtonYes, which takes the price, records ownership and wears the item. Wear hands all three ids
 * to the preview, or to PlayerData when there is none, and the tiles are then refreshed from the
 * stored values.
 */
#include "ui/shop/shop_ui.h"

#include "core/player_data.h"
#include "core/stage_controller.h"
#include "draw/draw_controller.h"
#include "engine/assets/component_registry.h"
#include "engine/scene/object.h"
#include "engine/store/settings.h"
#include "engine/ui/button_actions.h"
#include "engine/ui/image.h"
#include "hazards/player_controller.h"
#include "sdk/base/game_res.h"
#include "sdk/base/stored_settings.h"
#include "ui/shop/item_shop.h"
#include "ui/shop/player_shop.h"
#include "ui/shop/shop_keys.h"
#include "ui/ui_controller.h"

DRAWGUARD_COMPONENT(ShopUI)
DRAWGUARD_UI_METHOD(ShopUI, OnButtonItem)
DRAWGUARD_UI_METHOD(ShopUI, OnButtonBuy)
DRAWGUARD_UI_METHOD(ShopUI, OnButtonBuyVideo)
DRAWGUARD_UI_METHOD(ShopUI, ButtonYes)
DRAWGUARD_UI_METHOD(ShopUI, ButtonNo)
DRAWGUARD_UI_METHOD(ShopUI, ButtonClose)
DRAWGUARD_UI_METHOD(ShopUI, OnButtonChangeType)
DRAWGUARD_UI_METHOD(ShopUI, OnButtonBack)

using vexra::sdk::GameRes;

namespace {

constexpr int kHatTab = 2;

void setActive(const engine::Ref<engine::Object>& ref, bool active) {
  if (engine::Object* o = ref.get()) o->setActive(active);
}

// The entry of a per-tab table, or null for a tab number outside it.
engine::Object* tabEntry(const std::vector<engine::Ref<engine::Object>>& table, int tab) {
  return tab >= 0 && tab < static_cast<int>(table.size()) ? table[tab].get() : nullptr;
}

}  // namespace

int ShopUI::readInt(const char* key, int fallback) const { return storedSettings(*this).getInt(key, fallback); }
void ShopUI::writeInt(const std::string& key, int value) { storedSettings(*this).setInt(key, value); }

int ShopUI::ShopTypeId() const { return readInt(shop_keys::kShopTypeId, 0); }
void ShopUI::setShopTypeId(int tab) { writeInt(shop_keys::kShopTypeId, tab); }
// Until something is picked, these three return the default items, the same ids that onCreate
// marks as owned.
int ShopUI::currentSkinPlayerId() const { return readInt(shop_keys::kCurrentSkin, 0); }
int ShopUI::currentHairPlayerId() const { return readInt(shop_keys::kCurrentHair, PlayerController::kFirstHairId); }
int ShopUI::currentHatPlayerId() const { return readInt(shop_keys::kCurrentHat, PlayerController::kFirstHatId); }
bool ShopUI::isOwned(int id) const { return storedSettings(*this).getInt(shop_keys::owned(id), 0) != 0; }

void ShopUI::onCreate() {
  instance = this;
  // Writes only where the flag is absent or 0, so later starts do not store it again.
  for (int id : {0, PlayerController::kFirstHairId, PlayerController::kFirstHatId})
    if (!isOwned(id)) writeInt(shop_keys::owned(id), 1);
}

void ShopUI::ShowTab(int tab, bool selected) {
  engine::Object* marker = tabEntry(ContentSelected, tab);
  if (marker) {
    marker->setActive(selected);
    if (engine::Object* button = marker->parent())
      if (auto* image = button->getComponent<engine::Image>()) image->setEnabled(!selected);
  }
  if (engine::Object* grid = tabEntry(item, tab)) grid->setActive(selected);
}

void ShopUI::SetUpShop() {
  const int tab = ShopTypeId();
  ShowTab(tab, true);
  // Exactly one grid is visible; a tab number of no kind shows the hats.
  const int shown = tab == 0 || tab == 1 ? tab : kHatTab;
  // Visits the whole table, so a grid left active by the scene is hidden too; with three grids,
  // tab 1 gives false, true, false.
  for (int t = 0; t < static_cast<int>(item.size()); ++t) setActive(item[t], t == shown);
}

void ShopUI::OnButtonChangeType(int id) {
  // The old tab must be hidden before the new number is stored, because afterwards ShopTypeId()
  // already names the new one. Clicking the open tab hides it and shows it again.
  ShowTab(ShopTypeId(), false);
  setShopTypeId(id);
  ShowTab(id, true);
}

bool ShopUI::Wear(int id) {
  // SetUpCharacter takes a full outfit, so all three ids are read and only the open tab's one is
  // replaced: from 0, 6, 12, wearing 8 on tab 1 gives 0, 8, 12.
  int skin = currentSkinPlayerId(), hair = currentHairPlayerId(), hat = currentHatPlayerId();
  switch (ShopTypeId()) {
    case 0:
      writeInt(shop_keys::kCurrentSkin, skin = id);
      break;
    case 1:
      writeInt(shop_keys::kCurrentHair, hair = id);
      break;
    case kHatTab:
      writeInt(shop_keys::kCurrentHat, hat = id);
      break;
    default:
      // Nothing has been written yet, so an unknown tab leaves the selection as it was.
      return false;
  }
  if (PlayerShop* preview = PlayerShop::Instance.get()) {
    preview->SetUpCharacter(skin, hair, hat);
  } else if (PlayerData* data = PlayerData::Instance()) {
    // Without a preview the selection is still what the next level wears.
    data->setCharacterId(skin);
    data->setHairId(hair);
    data->setHatId(hat);
  }
  return true;
}

void ShopUI::RefreshTiles() {
  // The whole set is refreshed because a new choice also takes the worn mark off the previous
  // tile.
  for (ItemShop* tile : object().getComponentsInChildren<ItemShop>(true)) tile->Setup();
}

void ShopUI::Select(int id) {
  Wear(id);
  RefreshTiles();
}

void ShopUI::OnButtonItem(int id) {
  if (isOwned(id)) Select(id);
}

void ShopUI::OnButtonBuy(int id) {
  if (isOwned(id)) {
    Select(id);
    return;
  }
  if (GameRes::Gold() >= kPrice) {
    // ButtonYes takes no arguments, so the item and the chosen path reach it through `idBuy` and
    // `isWatchAds`. The flag has to be cleared first: one left over from a video click would make
    // ButtonYes return at once.
    idBuy = id;
    if (popupYesNoText) popupYesNoText->text = "Do you want to buy?";
    isWatchAds = false;
    ButtonYes();
    return;
  }
  setActive(popupEnoughMoney, true);
}

void ShopUI::OnButtonBuyVideo(int id) {
  if (isOwned(id)) {
    Select(id);
    return;
  }
  isWatchAds = true;
  idBuy = id;
  if (popupYesNoText) popupYesNoText->text = "Do you want to watch ads?";
  ButtonYes();
}

void ShopUI::ButtonYes() {
  // Leaves before gold is checked or spent, and before ownership or the outfit changes.
  if (isWatchAds) return;
  // The gold test guards the purchase itself too: a call without enough gold
  // (a stale confirmation) must not hand out the item.
  if (GameRes::Gold() < kPrice) {
    setActive(popupEnoughMoney, true);
    return;
  }
  {
    // The price and the item are one step: a crash keeps both or neither.
    engine::Settings::Batch purchase(storedSettings(*this));
    if (PlayerData* data = PlayerData::Instance()) data->AddCoin(-kPrice, "buy_skin_character", 0);
    writeInt(shop_keys::owned(idBuy), 1);
  }
  if (UIController* ui = UIController::Instance()) ui->UpgradeUi();
  // Comes after ownership is stored and before the tiles are refreshed, so the bought tile shows
  // as both owned and worn.
  Wear(idBuy);
  setActive(popupYesNo, false);
  RefreshTiles();
}

void ShopUI::ButtonNo() { setActive(popupYesNo, false); }

void ShopUI::ButtonClose() { setActive(popupEnoughMoney, false); }

// Each target is checked separately, so a missing controller or level does not stop the other
// steps. The player is dressed from PlayerData, which Wear has kept up to date, and not from the
// shop's own current ids.
void ShopUI::OnButtonBack() {
  object().setActive(false);
  UIController* ui = UIController::Instance();
  if (ui) {
    if (ui->Shop3D) ui->Shop3D->setActive(false);
    if (ui->MenuUi) ui->MenuUi->setActive(true);
  }
  if (StageController* stage = StageController::Instance())
    if (Level* level = stage->currentLevel.get()) level->object().setActive(true);
  if (DrawController* draw = DrawController::Instance()) draw->isShoping = false;
  // The level's character steps out in what was just chosen, not only from the next level on.
  if (PlayerController* player = PlayerController::Instance())
    if (const PlayerData* data = PlayerData::Instance())
      player->SetUpCharacter(data->CharacterId(), data->HairId(), data->HatId());
}
