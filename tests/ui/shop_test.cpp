// The appearance shop in the shipped Game scene: the default items, buying
// with the SDK gold, picking, the video path, tabs, the popups, the preview
// character and leaving the shop, driven through the screen's own buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/stage_controller.h"
#include "draw/draw_controller.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "hazards/player_controller.h"
#include "sdk/base/game_res.h"
#include "tests/ui/game_scene_world.h"
#include "ui/shop/item_shop.h"
#include "ui/shop/player_shop.h"
#include "ui/shop/shop_ui.h"

namespace {

using vexra::sdk::GameRes;

class ShopScreen : public GameSceneWorld {
 protected:
  // Loads the scene and opens the shop from the menu's own button.
  void openShop() {
    startAttempt();
    tap(*ui().MenuUi->find("Safe/Bottom/BtnShop"));
    ASSERT_TRUE(ui().ShopUi->activeInHierarchy());
  }
  ShopUI& shop() { return *ui().ShopUi->getComponent<ShopUI>(); }
  engine::Object& tab(int t) { return *ui().ShopUi->find("Safe/Panel/Tab" + std::to_string(t)); }
  engine::Object& tile(int id) {
    const int grid = id < 6 ? 0 : id < 12 ? 1 : 2;
    return *ui().ShopUi->find("Safe/Panel/Grid" + std::to_string(grid) + "/Item " + std::to_string(id));
  }
  engine::Object& part(int id, const char* name) { return *tile(id).find(name); }
  bool owned(int id) { return settings().getInt("skinData" + std::to_string(id), 0) == 1; }
  int stored(const char* key) { return settings().getInt(key, -1); }
  void setGoldAndCoins(int gold, int coins) {
    settings().setInt("game_res_gold", gold);
    settings().setInt("coin", coins);
  }
  // Names of the accessory copies under an anchor, in order.
  static std::vector<std::string> worn(const engine::Object& anchor) {
    std::vector<std::string> names;
    for (const engine::Object* child : anchor.children()) names.push_back(child->name);
    return names;
  }
  // The accessory templates a selection stands for, by the character's tables.
  static std::vector<std::string> templates(int skin, int hair, int hat) {
    const PlayerController& pc = *PlayerController::Instance();
    return {pc.Earring[skin]->name, pc.Hair[hair - 6]->name, pc.Hat[hat - 12]->name};
  }
};

TEST_F(ShopScreen, AFreshInstallOwnsTheDefaultItemsOnceTheShopExists) {
  load();
  EXPECT_FALSE(owned(0));
  openShop();
  for (int id = 0; id < 18; ++id) EXPECT_EQ(owned(id), id == 0 || id == 6 || id == 12) << id;
  // Tiles: owned ones without buy buttons and with the unlocked look; the worn one marked.
  const ItemShop& first = *tile(0).getComponent<ItemShop>();
  EXPECT_EQ(tile(0).getComponent<engine::Image>()->sprite, first.imageUnlocked);
  EXPECT_FALSE(part(0, "BtnBuy").activeSelf());
  EXPECT_FALSE(part(0, "BtnVideo").activeSelf());
  EXPECT_TRUE(part(0, "Check").activeSelf());
  EXPECT_EQ(tile(1).getComponent<engine::Image>()->sprite, first.imageLocked);
  EXPECT_TRUE(part(1, "BtnBuy").activeInHierarchy());
  EXPECT_FALSE(part(1, "Check").activeSelf());
  // The tab labels take their text through a key, capitalised.
  frame();
  EXPECT_EQ(tab(0).find("Label")->getComponent<engine::Text>()->text, "SKINS");
}

TEST_F(ShopScreen, BuyingNeedsAThousandGoldWhateverTheCoinsShow) {
  struct Case {
    int gold, coins;
    bool bought;
  } cases[] = {{1000, 1000, true}, {999, 1199, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gold);
    settings().deleteAll();
    setGoldAndCoins(c.gold, c.coins);
    openShop();
    tap(part(3, "BtnBuy"));
    EXPECT_EQ(owned(3), c.bought);
    EXPECT_EQ(shop().popupEnoughMoney->activeSelf(), !c.bought);
    if (c.bought) {
      EXPECT_EQ(GameRes::Gold(), 0);
      EXPECT_EQ(stored("coin"), c.coins - 1000);
      EXPECT_EQ(ui().moneyText->text, std::to_string(c.coins - 1000));
      EXPECT_EQ(stored("currentSkinPlayerId"), 3);
      EXPECT_EQ(stored("CharacterId"), 3);
      EXPECT_TRUE(part(3, "Check").activeSelf());
      EXPECT_FALSE(part(3, "BtnBuy").activeSelf());
      EXPECT_FALSE(part(0, "Check").activeSelf());
    } else {
      EXPECT_EQ(GameRes::Gold(), c.gold);
      EXPECT_EQ(stored("coin"), c.coins);
      EXPECT_EQ(stored("CharacterId"), 0) << "nothing new is worn";
      // The popup takes the taps until it is closed.
      tap(*shop().popupEnoughMoney->find("Panel/BtnOk"));
      EXPECT_FALSE(shop().popupEnoughMoney->activeSelf());
    }
  }
}

TEST_F(ShopScreen, BuyingHairKeepsTheWornSkinAndHatAndCarriesToTheNextLevel) {
  for (auto [key, value] : {std::pair{"currentSkinPlayerId", 2}, {"CharacterId", 2}, {"currentHatPlayerId", 13},
                            {"HatId", 13}, {"skinData2", 1}, {"skinData13", 1}})
    settings().setInt(key, value);
  setGoldAndCoins(1500, 1500);
  openShop();
  tap(tab(1));
  tap(part(8, "BtnBuy"));
  EXPECT_EQ(stored("skinData8"), 1);
  EXPECT_EQ(stored("currentHairPlayerId"), 8);
  EXPECT_EQ(stored("CharacterId"), 2);
  EXPECT_EQ(stored("HairId"), 8);
  EXPECT_EQ(stored("HatId"), 13);
  EXPECT_TRUE(part(8, "Check").activeSelf());
  EXPECT_FALSE(part(6, "Check").activeSelf());

  // The preview wears skin 2, hair 8 and hat 13 at once.
  frame();  // the replaced accessories go at the end of the frame
  PlayerShop& preview = *PlayerShop::Instance;
  EXPECT_EQ(worn(*preview.item), templates(2, 8, 13));
  for (auto* r : preview.object().getComponentsInChildren<engine::SkinnedMeshRenderer>())
    EXPECT_EQ(r->sharedMaterial(), preview.characterMaterial[2]) << r->object().name;

  // The next attempt's character is dressed the same.
  reload();
  const PlayerController& pc = *PlayerController::Instance();
  EXPECT_EQ(worn(*pc.item), templates(2, 8, 13));
  EXPECT_EQ(pc.object().getComponentInChildren<engine::SkinnedMeshRenderer>()->sharedMaterial()->color,
            pc.characterMaterial[2]->color);
}

TEST_F(ShopScreen, PickingWearsOwnedItemsOnlyAndTheVideoPathStoresNothing) {
  settings().setInt("skinData4", 1);
  setGoldAndCoins(5000, 5000);
  openShop();
  tap(tile(5));  // locked: nothing
  EXPECT_EQ(stored("CharacterId"), 0);
  EXPECT_EQ(stored("currentSkinPlayerId"), -1);
  tap(tile(4));
  EXPECT_EQ(stored("currentSkinPlayerId"), 4);
  EXPECT_EQ(stored("CharacterId"), 4);
  EXPECT_TRUE(part(4, "Check").activeSelf());

  // The watch-video path on a locked item (its button is hidden while no ad can
  // be served): no unlock, no coins spent, nothing worn.
  EXPECT_FALSE(part(5, "BtnVideo").activeInHierarchy());
  shop().OnButtonBuyVideo(5);
  EXPECT_FALSE(owned(5));
  EXPECT_EQ(GameRes::Gold(), 5000);
  EXPECT_EQ(stored("coin"), 5000);
  EXPECT_EQ(stored("currentSkinPlayerId"), 4);
  EXPECT_EQ(stored("CharacterId"), 4);
  // A confirmation that would follow it does not buy either.
  shop().ButtonYes();
  EXPECT_FALSE(owned(5));
  EXPECT_EQ(GameRes::Gold(), 5000);
}

TEST_F(ShopScreen, APurchaseWithoutTheGoldIsRefusedEvenWhenConfirmedDirectly) {
  openShop();
  shop().isWatchAds = false;
  shop().idBuy = 9;
  shop().ButtonYes();
  EXPECT_FALSE(owned(9));
  EXPECT_EQ(stored("coin"), -1);
  EXPECT_TRUE(shop().popupEnoughMoney->activeSelf());
}

TEST_F(ShopScreen, TheChosenTabIsOpenAfterARestart) {
  openShop();
  auto grid = [&](int t) { return ui().ShopUi->find("Safe/Panel/Grid" + std::to_string(t))->activeSelf(); };
  auto selected = [&](int t) { return tab(t).find("Selected")->activeSelf(); };
  auto tabImage = [&](int t) { return tab(t).getComponent<engine::Image>()->enabled(); };
  EXPECT_TRUE(grid(0) && selected(0) && !tabImage(0));
  tap(tab(2));
  EXPECT_EQ(stored("ShopTypeId"), 2);
  EXPECT_TRUE(!grid(0) && !grid(1) && grid(2));
  EXPECT_TRUE(!selected(0) && tabImage(0) && selected(2) && !tabImage(2));

  reload();
  tap(*ui().MenuUi->find("Safe/Bottom/BtnShop"));
  EXPECT_TRUE(!grid(0) && !grid(1) && grid(2));
  EXPECT_TRUE(selected(2) && !selected(0));

  // A tab number of no kind opens no tab and shows the hats.
  settings().setInt("ShopTypeId", 7);
  reload();
  tap(*ui().MenuUi->find("Safe/Bottom/BtnShop"));
  EXPECT_TRUE(!grid(0) && !grid(1) && grid(2));
  EXPECT_TRUE(!selected(0) && !selected(1) && !selected(2));
}

TEST_F(ShopScreen, BackReturnsToTheMenuWithTheLevelAndDrawingBack) {
  openShop();
  EXPECT_TRUE(ui().Shop3D->activeSelf());
  EXPECT_FALSE(world.findFirstActive<TutorialUI>()) << "the first-stroke hint is put away";
  tap(*ui().ShopUi->find("Safe/BtnBack"));
  EXPECT_FALSE(ui().ShopUi->activeSelf());
  EXPECT_FALSE(ui().Shop3D->activeSelf());
  EXPECT_TRUE(ui().MenuUi->activeSelf());
  EXPECT_TRUE(StageController::Instance()->currentLevel->object().activeSelf());
  EXPECT_FALSE(DrawController::Instance()->isShoping);
}

TEST_F(ShopScreen, ThePreviewDressesByTheCharactersTables) {
  openShop();
  const PlayerShop& preview = *PlayerShop::Instance;
  const PlayerController& pc = *PlayerController::Instance();
  ASSERT_EQ(preview.characterMaterial.size(), pc.characterMaterial.size());
  for (size_t i = 0; i < pc.characterMaterial.size(); ++i)
    EXPECT_EQ(preview.characterMaterial[i]->color, pc.characterMaterial[i]->color) << i;
  auto names = [](const std::vector<engine::Ref<engine::Object>>& table) {
    std::vector<std::string> out;
    for (const auto& t : table) out.push_back(t->name);
    return out;
  };
  EXPECT_EQ(names(preview.Earring), names(pc.Earring));
  EXPECT_EQ(names(preview.Hair), names(pc.Hair));
  EXPECT_EQ(names(preview.Hat), names(pc.Hat));
  // Every tile offers an id the tables cover.
  for (ItemShop* t : ui().ShopUi->getComponentsInChildren<ItemShop>(true)) {
    const int id = t->id;
    const size_t index = id < 6 ? id : id < 12 ? id - 6 : id - 12;
    const size_t size = id < 6 ? pc.Earring.size() : id < 12 ? pc.Hair.size() : pc.Hat.size();
    EXPECT_LT(index, size) << id;
  }
}

TEST_F(ShopScreen, ThePreviewStandsInTheFreeAreaOnEveryScreen) {
  for (auto [w, h] : {std::pair{540, 960}, {1080, 2340}, {1536, 2048}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    world.service<engine::Screen>().setSize(w, h);
    openShop();
    frame();
    const engine::Camera& camera = *engine::Camera::main(world);
    const engine::PixelRect area = engine::uiPlacementOf(*ui().ShopUi->find("Safe/PreviewArea")).rect;
    const PlayerShop& preview = *PlayerShop::Instance;
    for (const engine::Object* piece : {preview.headTransform.get(), preview.footTransform.get()}) {
      const engine::Vec3 p = camera.worldToScreenPoint(piece->transform.position());
      EXPECT_TRUE(area.contains({p.x, p.y})) << piece->name << " at " << p.x << ", " << p.y;
    }
    // In front of the backdrop, which is in front of the level's character.
    const float previewDepth = camera.worldToScreenPoint(preview.transform().position()).z;
    const float backdropDepth = camera.worldToScreenPoint(ui().Shop3D->find("Backdrop")->transform.position()).z;
    const float playerDepth = camera.worldToScreenPoint(PlayerController::Instance()->transform().position()).z;
    EXPECT_LT(previewDepth, backdropDepth);
    EXPECT_LT(backdropDepth, playerDepth);
    tap(*ui().ShopUi->find("Safe/BtnBack"));
  }
}

}  // namespace
