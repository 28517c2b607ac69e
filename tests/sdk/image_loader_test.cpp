// The SDK's picture loader and caches: one download at a time, the queue,
// answers from the cache, failures, and the cache file names.
#include "sdk/services/image_loader.h"

#include <gtest/gtest.h>

#include "engine/platform/image_loader.h"
#include "engine/scene/object.h"
#include "sdk/services/cache_names.h"
#include "sdk/services/sdk_manager.h"
#include "sdk_test_world.h"

namespace {

using vexra::sdk::ImageLoader;

// The pixel values don't matter. The tests tell pictures apart by width, so each served path gets
// a width of its own. The bytes come back as a string because the server and the cache files take
// their content that way.
std::string png(int width, int height) {
  engine::RgbaImage image{width, height, std::vector<uint8_t>(static_cast<size_t>(width * height * 4), 200), 1};
  const std::vector<uint8_t> bytes = engine::encodePng(image);
  return {bytes.begin(), bytes.end()};
}

// Each test starts with one loader in the world and a server that knows four paths. A delivery
// names both the request and the picture: record("a") on /a.png, which is 2 wide, adds "a:2", so a
// mix-up between requests shows in the text.
class SdkImageLoaderTest : public sdk_test::SdkTestWorld {
 protected:
  SdkImageLoaderTest() {
    world.createObject("SdkRoot")->addComponent<ImageLoader>();
    server.answer("/a.png", 200, png(2, 1), "image/png");
    server.answer("/b.png", 200, png(3, 1), "image/png");
    server.answer("/d.png", 200, png(4, 1), "image/png");
    // Status and content type are those of a good picture, so this request can fail only when its
    // body is decoded.
    server.answer("/garbage.png", 200, "not a picture", "image/png");
  }
  // Records each delivery as "<name>:<width>".
  vexra::sdk::onLoadImage record(const std::string& name) {
    // An empty reference is recorded as "null" instead of being dereferenced, so an unexpected
    // failure callback would show up in the list.
    return [this, name](engine::ImageRef sprite) {
      delivered.push_back(name + ":" + (sprite ? std::to_string(sprite->width) : "null"));
    };
  }
  std::vector<std::string> paths() {
    std::vector<std::string> out;
    for (const auto& r : server.seen()) out.push_back(r.path);
    return out;
  }

  net_test::HttpTestServer server;
  std::vector<std::string> delivered;
};

TEST_F(SdkImageLoaderTest, TwoUncachedPicturesInOneFrameDownloadOneAfterTheOther) {
  // Until release() the answer to /a.png is held back, which keeps the first download running for
  // as long as the test needs.
  server.hold("/a.png");
  ImageLoader::loadImage(server.url("/a.png"), 10, 10, record("a"));
  ImageLoader::loadImage(server.url("/b.png"), 10, 10, record("b"));
  EXPECT_TRUE(log.contains("imageLoader: pending"));
  // The running download is not counted in listLoad; the single entry is /b.png.
  EXPECT_EQ(ImageLoader::Instance()->listLoad.size(), 1u);
  // The frames and pauses give a second request, if one were started too early, time to reach the
  // server.
  for (int i = 0; i < 30; ++i) {
    frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(paths(), (std::vector<std::string>{"/a.png"})) << "the second waits for the first";
  EXPECT_TRUE(delivered.empty());

  server.release();
  ASSERT_TRUE(pumpUntil([&] { return delivered.size() == 2; }));
  EXPECT_EQ(delivered, (std::vector<std::string>{"a:2", "b:3"}));
  EXPECT_EQ(paths(), (std::vector<std::string>{"/a.png", "/b.png"}));
  EXPECT_TRUE(std::filesystem::exists(ImageLoader::cacheFile(server.url("/a.png"))));
  EXPECT_TRUE(log.contains("mysdk: imageLoader: Success"));

  // From now on both come from the cache, at once and without a request.
  ImageLoader::loadImage(server.url("/b.png"), 10, 10, record("b again"));
  // No frame has run since the call, so the callback must have been invoked inside loadImage
  // itself.
  EXPECT_EQ(delivered.back(), "b again:3");
  EXPECT_EQ(server.seen().size(), 2u);
}

TEST_F(SdkImageLoaderTest, ACachedPictureIsAnsweredAtOnceWhileADownloadRuns) {
  const std::string cachedUrl = server.url("/c.png");
  // The server has no answer for /c.png, so a picture 5 wide can come only from this file. It must
  // be stored under the name the loader derives from the URL.
  dir.write("caches/" + ImageLoader::url2nameImg(cachedUrl) + ".dat", png(5, 1));
  server.hold("/a.png");
  ImageLoader::loadImage(server.url("/a.png"), 10, 10, record("a"));
  ImageLoader::loadImage(cachedUrl, 10, 10, record("c"));
  EXPECT_EQ(delivered, (std::vector<std::string>{"c:5"}));
  // Neither request is listed here: one is downloading and the other was answered without joining
  // the queue.
  EXPECT_TRUE(ImageLoader::Instance()->listLoad.empty());
  server.release();
  ASSERT_TRUE(pumpUntil([&] { return delivered.size() == 2; }));
}

TEST_F(SdkImageLoaderTest, FailuresSkipTheirCallbackAndTheQueueGoesOn) {
  // No answer is registered for this path, so this failure comes from the request, while the next
  // one comes from decoding.
  ImageLoader::loadImage(server.url("/missing.png"), 10, 10, record("missing"));
  ImageLoader::loadImage(server.url("/garbage.png"), 10, 10, record("garbage"));
  ImageLoader::loadImage(server.url("/b.png"), 10, 10, record("b1"));
  ImageLoader::loadImage(server.url("/b.png"), 10, 10, record("b2"));  // cached by the time its turn comes
  ImageLoader::loadImage(server.url("/d.png"), 10, 10, record("d"));
  ASSERT_TRUE(pumpUntil([&] { return delivered.size() == 3; }));
  EXPECT_EQ(delivered, (std::vector<std::string>{"b1:3", "b2:3", "d:4"}));
  // Five requests lead to four downloads, because b2 is answered from the file that b1 left.
  EXPECT_EQ(paths(), (std::vector<std::string>{"/missing.png", "/garbage.png", "/b.png", "/d.png"}));
  EXPECT_EQ(log.count("mysdk: imageLoader: err"), 2);

  // A damaged cache file is fetched again.
  dir.write("caches/" + ImageLoader::url2nameImg(server.url("/a.png")) + ".dat", "damaged");
  ImageLoader::loadImage(server.url("/a.png"), 10, 10, record("a"));
  ASSERT_TRUE(pumpUntil([&] { return delivered.size() == 4; }));
  EXPECT_EQ(delivered.back(), "a:2");
}

TEST_F(SdkImageLoaderTest, CacheNamesStayInsideTheirFolder) {
  // "http://h/???" is Base64 "aHR0cDovL2gvPz8/": the last character is a slash.
  EXPECT_EQ(vexra::sdk::base64("http://h/???"), "aHR0cDovL2gvPz8/");
  // A slash would split the file name into a folder and a file, so it becomes an underscore here,
  // while createIdImgFromUrl leaves it out and returns 15 characters instead of 16.
  EXPECT_EQ(ImageLoader::url2nameImg("http://h/???"), "aHR0cDovL2gvPz8_");
  EXPECT_EQ(vexra::sdk::SDKManager::createIdImgFromUrl("http://h/???"), "aHR0cDovL2gvPz8");
  EXPECT_EQ(vexra::sdk::base64(""), "");
  EXPECT_EQ(vexra::sdk::base64("ab"), "YWI=");
  EXPECT_EQ(ImageLoader::cacheFile("http://h/???"), dir.path().string() + "/caches/aHR0cDovL2gvPz8_.dat");

  const std::string longA = "https://example.com/" + std::string(400, 'a');
  // The URLs differ only in their last character, so a name made by cutting off the end would be
  // the same for both. In full Base64, the 420 characters of longA would take 560, far over the
  // limit of 200.
  const std::string longB = "https://example.com/" + std::string(400, 'a') + "b";
  const std::string nameA = ImageLoader::url2nameImg(longA);
  EXPECT_LE(nameA.size(), 200u) << "a file name the file system accepts";
  EXPECT_NE(nameA, ImageLoader::url2nameImg(longB));
  EXPECT_TRUE(vexra::sdk::isCacheName(nameA));

  auto* manager = world.createObject("Manager")->addComponent<vexra::sdk::SDKManager>();
  // These ids hold a path separator, nothing at all, the parent folder or a line break. Each must
  // give an empty path, no local texture and a null picture.
  for (const char* id : {"../x", "a/b", "", "..", "x\ny"}) {
    EXPECT_EQ(manager->getPathFromIdImg(id), "") << id;
    EXPECT_FALSE(manager->checkTextureInLocal(id));
    EXPECT_EQ(manager->LoadTextureInLocal(id, 1, 1), nullptr);
  }
  engine::RgbaImage picture{1, 1, {1, 2, 3, 255}, 1};
  manager->SaveTextureInLocal(picture, "../../escape");
  EXPECT_TRUE(log.contains("mysdk: SaveTextureInLocal err=not a picture id"));
  // From the caches folder, "../../escape" would lead to the parent of the test's own folder, so
  // that is where a stray file is looked for.
  EXPECT_FALSE(std::filesystem::exists(dir.path().parent_path() / "escape.dat"));
}

}  // namespace
