// The SDK manager (start count, frame rate, play time, screenshots, its
// picture cache) and the one-live-instance rule of the persistent SDK
// components across scene loads.
#include "sdk/services/sdk_manager.h"

#include <gtest/gtest.h>

#include "engine/platform/image_loader.h"
#include "engine/render/graphics.h"
#include "engine/scene/object.h"
#include "engine/ui/image.h"
#include "sdk/base/game_res.h"
#include "sdk/services/adjust_helper.h"
#include "sdk/services/analytic_common_param.h"
#include "sdk/services/fb_helper.h"
#include "sdk/services/fir_helper.h"
#include "sdk/services/image_loader.h"
#include "sdk_test_world.h"

namespace {

using vexra::sdk::GameRes;
using vexra::sdk::SDKManager;

// Runs the SDK manager and its sibling components in worlds over a temporary data folder, and
// checks what they leave in settings, log, clock, cache files and images. Whatever must survive a
// restart goes through the data folder, so a second world on the same folder stands for another
// program start. Downloads come from a local HTTP server and finish while the test pumps frames.
// Screenshots need a render backend, which one test supplies.
class SdkManagerTest : public sdk_test::SdkTestWorld {
 protected:
  ~SdkManagerTest() override {
    // These statics outlive the world; a start time left set would let the next test count play
    // time.
    GameRes::timeStartGame = 0;
    GameRes::duarationPlayLv = 0;
  }
  SDKManager* makeManager() { return world.createObject("SdkManager")->addComponent<SDKManager>(); }
};

TEST_F(SdkManagerTest, TheThirdProgramStartCountsThree) {
  for (int start = 1; start <= 3; ++start) {
    // Each pass builds and destroys a whole world on the same folder, so the count can only carry
    // over as 1, 2, 3.
    engine::World run{{.assetRoot = dir.path(), .dataDir = dir.path()}};
    run.createObject("SdkManager")->addComponent<SDKManager>();
    EXPECT_EQ(SDKManager::globalCountPlay, start);
  }
  // The fixture's own world reads the same store but made no manager, so it adds no start of its
  // own.
  EXPECT_EQ(settings().getInt("mem_gl_count_play", 0), 3);
}

TEST_F(SdkManagerTest, PersistentComponentsKeepOneLiveInstanceAcrossSceneLoads) {
  dir.write("scenes/Game.json", R"({"objects": [
      {"name": "SdkRoot", "components": [{"type": "ApiManager"}, {"type": "SDKManager"}, {"type": "ImageLoader"},
                                         {"type": "FIRhelper"}, {"type": "AdjustHelper"},
                                         {"type": "FBHelper"}, {"type": "AnalyticCommonParam"}]},
      {"name": "Level"}]})");
  ASSERT_TRUE(world.loadSceneNow("Game")) << ::testing::PrintToString(world.assetErrors());
  // Held as Refs rather than raw pointers, because a reload might destroy the objects and the
  // comparison below must not rest on a dangling address.
  engine::Ref<SDKManager> manager = SDKManager::Instance();
  engine::Ref<vexra::sdk::ImageLoader> loader = vexra::sdk::ImageLoader::Instance();
  engine::Ref<vexra::sdk::FIRhelper> fir = vexra::sdk::FIRhelper::Instance();
  engine::Ref<vexra::sdk::AdjustHelper> adjust = vexra::sdk::AdjustHelper::Instance();
  ASSERT_TRUE(manager && loader && fir && adjust);
  // Each load brings another SdkRoot with the same components. The frames let the queued load
  // happen and the surplus copy go.
  for (int load = 0; load < 2; ++load) {
    world.loadScene("Game");
    frame();
    frame();
  }
  EXPECT_EQ(SDKManager::Instance(), manager.get());
  EXPECT_EQ(vexra::sdk::ImageLoader::Instance(), loader.get());
  EXPECT_EQ(vexra::sdk::FIRhelper::Instance(), fir.get());
  EXPECT_EQ(vexra::sdk::AdjustHelper::Instance(), adjust.get());
  EXPECT_NE(vexra::sdk::FBHelper::Instance(), nullptr) << "the kept one stays live";
  EXPECT_NE(vexra::sdk::AnalyticCommonParam::Instance(), nullptr);
  EXPECT_EQ(world.countActive<SDKManager>(), 1);
  EXPECT_EQ(world.countActive<vexra::sdk::FIRhelper>(), 1);
  int roots = 0;
  // Each match adds one, so a copy that lost its components but kept its object would still be
  // counted.
  for (engine::Object* r : world.roots()) roots += r->name == "SdkRoot";
  EXPECT_EQ(roots, 1) << "later copies remove their object";
  EXPECT_EQ(settings().getInt("mem_gl_count_play", 0), 1) << "scene loads are not program starts";
  EXPECT_EQ(settings().getInt("count_open_show_ads_open", 0), 1);
  EXPECT_FALSE(adjust->isInit);
  EXPECT_EQ(adjust->listEvent.size(), 2u);
}

TEST_F(SdkManagerTest, FrameRateAndPlayTime) {
  // Stored before the manager exists, so the value is there when it first looks.
  settings().setInt("cf_PFS_And_High", 55);
  makeManager();
  frame();
  EXPECT_EQ(world.clock().targetFrameRate, 55);
  // The logged figure does not follow the setting: it says 40 while the target rate is 55.
  EXPECT_TRUE(log.contains("mysdk: Android set pfs=40")) << "the line is fixed";
  EXPECT_TRUE(log.contains("mysdk: systemMemorySize="));

  GameRes::duarationPlayLv = 0;
  GameRes::timeStartGame = 0;
  // A start time of zero means no level is running, so this half second adds nothing.
  world.advance(0.5);
  EXPECT_EQ(GameRes::duarationPlayLv, 0.0f) << "no level running";
  GameRes::timeStartGame = sdk_test::kNow;
  world.advance(1.0);
  // The margin of 0.02 s is slightly more than one frame at 60 per second, about 0.0167 s.
  EXPECT_NEAR(GameRes::duarationPlayLv, 1.0f, 0.02f);
}

class PixelBackend : public engine::RenderBackend {
 public:
  void render(engine::World&) override { ++frames; }
  bool readPixels(engine::RgbaImage& out) override {
    out.width = 2;
    out.height = 1;
    // Two pixels with alpha 0 and 7, neither opaque, so that the alpha set by the screenshot
    // shows.
    out.pixels = {10, 20, 30, 0, 40, 50, 60, 7};
    return true;
  }
  int frames = 0;
};

TEST_F(SdkManagerTest, AScreenshotIsReadAfterTheFrameIsDrawn) {
  SDKManager* manager = makeManager();
  int calls = 0;
  manager->Screenshot([&](engine::ImageRef) { ++calls; });
  frame();
  frame();
  EXPECT_EQ(calls, 0) << "no renderer to read from";
  EXPECT_TRUE(log.contains("mysdk: Screenshot skipped"));

  auto backend = std::make_unique<PixelBackend>();
  // Graphics takes ownership in the next line; this pointer is good only while the backend stays
  // installed.
  PixelBackend* raw = backend.get();
  world.service<engine::Graphics>().setBackend(std::move(backend));
  frame();  // a frame drawn by it
  engine::ImageRef shot;
  int framesDrawn = 0;
  manager->Screenshot([&](engine::ImageRef image) {
    shot = image;
    framesDrawn = raw->frames;
  });
  EXPECT_EQ(shot, nullptr) << "not before the current frame is over";
  frame();
  // The count is still 1 inside the callback, so the picture belongs to the frame drawn before the
  // request.
  EXPECT_EQ(framesDrawn, 1);
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->width, 2);
  // Colours pass through unchanged while both alphas, 0 and 7, become 255.
  EXPECT_EQ(shot->pixels, (std::vector<uint8_t>{10, 20, 30, 255, 40, 50, 60, 255})) << "an opaque RGB picture";
}

TEST_F(SdkManagerTest, PicturesDownloadIntoTheCacheAndOntoImages) {
  net_test::HttpTestServer server;
  // 3 by 2 pixels of four bytes make 24. Alpha is 90 as well and must survive the PNG round trip
  // below.
  engine::RgbaImage picture{3, 2, std::vector<uint8_t>(24, 90), 1};
  const std::vector<uint8_t> bytes = engine::encodePng(picture);
  server.answer("/p.png", 200, std::string(bytes.begin(), bytes.end()), "image/png");
  SDKManager* manager = makeManager();

  std::string id;
  // The callback receives the cache id, derived from the address, and not the picture.
  manager->DownloadImageWithCB(server.url("/p.png"), [&](const std::string& got) { id = got; });
  ASSERT_TRUE(pumpUntil([&] { return !id.empty(); }));
  EXPECT_EQ(id, SDKManager::createIdImgFromUrl(server.url("/p.png")));
  EXPECT_TRUE(manager->checkTextureInLocal(id));
  EXPECT_TRUE(std::filesystem::exists(dir.path() / ("image_" + id + ".dat")));
  // The 1 by 1 passed here does not scale the result, which stays 3 wide.
  engine::ImageRef loaded = manager->LoadTextureInLocal(id, 1, 1);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->width, 3) << "the picture's own size";
  EXPECT_EQ(loaded->pixels, picture.pixels);

  bool called = false;
  manager->DownloadImageWithCB(server.url("/none.png"), [&](const std::string&) { called = true; });
  // A failed download never reaches the callback, so the log line is the only sign that the
  // request has ended.
  ASSERT_TRUE(pumpUntil([&] { return log.contains("404"); }));
  EXPECT_FALSE(called);

  auto* image = world.createObject("Banner")->addComponent<engine::Image>();
  manager->DownloadImage(image, server.url("/p.png"));
  // The image starts without a sprite, so a non-empty one marks the end of the download.
  ASSERT_TRUE(pumpUntil([&] { return !image->sprite.empty(); }));
  ASSERT_NE(image->sprite.image(world), nullptr);
  EXPECT_EQ(image->sprite.image(world)->height, 2);
}

}  // namespace
