// The Game scene's long-lived pieces: the SDK components and the music
// player keep one live instance across reloads, and the banner backdrop is
// sized from the screen when the scene starts.
#include "engine/platform/screen.h"
#include "engine/ui/rect_transform.h"
#include "game_scene_world.h"
#include "sdk/services/adjust_helper.h"
#include "sdk/services/api_manager.h"
#include "sdk/services/fir_helper.h"
#include "sdk/services/image_loader.h"
#include "sdk/services/sdk_manager.h"
#include "ui/bg_music.h"

namespace {

// Loads the Game scene over a fresh data folder and checks what must hold once it runs. One test
// notes the address of each long-lived component, reloads twice, counts the live instances after
// each reload and compares the addresses at the end. The other sets up a notched screen before
// loading, because the backdrop takes its size at scene start.
class GameSceneServices : public GameSceneWorld {
 protected:
  template <class T>
  int live() {
    return world.countActive<T>();
  }
};

TEST_F(GameSceneServices, PersistentComponentsStayOneAcrossReloads) {
  load();
  // Raw pointers are enough here, as they are only null-checked and later compared by address.
  const engine::Component* first[] = {vexra::sdk::SDKManager::Instance(), vexra::sdk::ImageLoader::Instance(),
                                      vexra::sdk::FIRhelper::Instance(), vexra::sdk::AdjustHelper::Instance(),
                                      Myapi::ApiManager::Instance(), BgMusic::instance.get()};
  for (const engine::Component* c : first) ASSERT_NE(c, nullptr);
  for (int round = 0; round < 2; ++round) {
    reload();
    // The count catches a second copy left active by a reload, which the address comparison at the
    // end would miss.
    EXPECT_EQ(live<vexra::sdk::SDKManager>(), 1);
    EXPECT_EQ(live<vexra::sdk::ImageLoader>(), 1);
    EXPECT_EQ(live<vexra::sdk::FIRhelper>(), 1);
    EXPECT_EQ(live<vexra::sdk::AdjustHelper>(), 1);
    EXPECT_EQ(live<Myapi::ApiManager>(), 1);
    EXPECT_EQ(live<BgMusic>(), 1);
  }
  const engine::Component* after[] = {vexra::sdk::SDKManager::Instance(), vexra::sdk::ImageLoader::Instance(),
                                      vexra::sdk::FIRhelper::Instance(), vexra::sdk::AdjustHelper::Instance(),
                                      Myapi::ApiManager::Instance(), BgMusic::instance.get()};
  for (size_t i = 0; i < std::size(first); ++i) EXPECT_EQ(first[i], after[i]) << "component " << i << " was replaced";
}

TEST_F(GameSceneServices, BannerBackdropCoversTheUnsafeStripAndFiftyPoints) {
  auto& screen = world.service<engine::Screen>();
  screen.setSize(1080, 2340);
  screen.setDpi(480);
  screen.setSafeArea({0, 0, 1080, 2240});  // a 100-pixel notch strip at the top
  load();
  engine::Object* banner = world.find("Canvas/BannerBg");
  ASSERT_NE(banner, nullptr);
  const auto* rect = banner->getComponent<engine::RectTransform>();
  EXPECT_EQ(rect->anchorMin, engine::Vec2(0, 0));
  EXPECT_FLOAT_EQ(rect->anchorMax.x, 1);
  // The strip is 2340 - 2240 = 100 pixels, and fifty points at 480 dpi are 480 * 50 / 160 = 150
  // pixels, so the anchor is 250 / 2340, about 0.107.
  EXPECT_FLOAT_EQ(rect->anchorMax.y, (100 + 480 * 50.0f / 160) / 2340);
}

}  // namespace
