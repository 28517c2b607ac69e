// End to end: `drawguard screenshot` in a real window on a private Xvfb
// display, and `drawguard play` where there is no display at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

#include "engine/platform/image_loader.h"
#include "support/temp_dir.h"
#include "window/xvfb_server.h"

namespace {

using testing_support::TempDir;
using testing_support::XvfbServer;

std::string quoted(const std::string& s) { return "'" + s + "'"; }

// Runs a shell command line; returns its exit status, output in `out`.
int run(const std::string& command, std::string* out = nullptr) {
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return -1;
  std::string text;
  char buffer[512];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, n);
  const int status = pclose(pipe);
  if (out) *out = text;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

engine::RgbaImage readPng(const std::filesystem::path& file) {
  engine::DecodedImage decoded = engine::loadImageFile(file);
  EXPECT_TRUE(decoded) << file << ": " << decoded.error;
  return decoded ? *decoded.image : engine::RgbaImage{};
}

uint32_t pixel(const engine::RgbaImage& image, int x, int y) {
  const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 4;
  return image.pixels[i] | image.pixels[i + 1] << 8 | image.pixels[i + 2] << 16;
}

// How many pixels of rows [y0, y1) differ from `colour`.
int countOther(const engine::RgbaImage& image, int y0, int y1, uint32_t colour) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = 0; x < image.width; ++x) n += pixel(image, x, y) != colour;
  return n;
}

class ScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!xvfb_.ok()) GTEST_SKIP() << "no virtual display for the window test: " << xvfb_.error();
  }
  std::string shot(const std::string& args) const {
    return "DISPLAY=" + xvfb_.display() + " " + quoted(DRAWGUARD_BINARY) + " screenshot " + args;
  }
  XvfbServer xvfb_;
  TempDir dir_;
};

TEST_F(ScreenshotTest, Level1ShowsTheSceneInFrontOfTheBackdrop) {
  const auto file = dir_.path() / "level1.png";
  std::string out;
  ASSERT_EQ(run(shot("--level 1 --size 360x640 --out " + quoted(file.string())), &out), 0) << out;
  const engine::RgbaImage image = readPng(file);
  ASSERT_EQ(image.width, 360);
  ASSERT_EQ(image.height, 640);

  std::map<uint32_t, int> colours;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) ++colours[pixel(image, x, y)];
  EXPECT_GT(colours.size(), 20u) << "a nearly uniform picture: nothing but the clear colour was drawn";

  // The ground and the character stand in the lower half, in front of the
  // backdrop, which is the most common colour. (Whether rows come out top
  // first is checked precisely by the renderer's own tests.)
  const uint32_t backdrop =
      std::max_element(colours.begin(), colours.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
  EXPECT_GT(countOther(image, image.height / 2, image.height, backdrop), image.width * image.height / 20);
}

TEST_F(ScreenshotTest, AReplayedStrokeShowsInThePicture) {
  const auto plain = dir_.path() / "plain.png", drawn = dir_.path() / "drawn.png";
  const std::string stroke = quoted(std::string(DRAWGUARD_ASSET_DIR) + "/solutions/Level 1.json");
  std::string out;
  ASSERT_EQ(run(shot("--level 1 --size 360x640 --at 1.5 --out " + quoted(plain.string())), &out), 0) << out;
  ASSERT_EQ(run(shot("--level 1 --size 360x640 --at 1.5 --stroke " + stroke + " --out " + quoted(drawn.string())),
                &out),
            0)
      << out;
  const engine::RgbaImage a = readPng(plain), b = readPng(drawn);
  ASSERT_EQ(a.pixels.size(), b.pixels.size());
  size_t differing = 0;
  for (size_t i = 0; i < a.pixels.size(); i += 4) differing += a.pixels[i] != b.pixels[i];
  EXPECT_GT(differing, 200u) << "the stroke left no mark";
}

TEST(ScreenshotArguments, BadOnesAreUsageFaultsBeforeAnyWindow) {
  auto shot = [](const std::string& args) { return quoted(DRAWGUARD_BINARY) + " screenshot " + args; };
  std::string out;
  EXPECT_EQ(run(shot("--level 0 --out x.png"), &out), 2) << out;
  EXPECT_EQ(run(shot("--level 1 --size 12 --out x.png"), &out), 2) << out;
  EXPECT_EQ(run(shot("--level 1 --stroke /nonexistent.json --out x.png"), &out), 2) << out;
}

// Both ways SDL meets a machine without a display: its display driver finds
// none, or it falls back to a driver that shows nothing.
TEST(PlayWithoutDisplay, SaysSoAndRunsLevel1Headless) {
  for (const char* driver : {"x11", "offscreen"}) {
    SCOPED_TRACE(driver);
    TempDir dir;
    std::string out;
    // A window that opened anyway would run until closed: the timeout ends the test.
    const int status = run(std::string("env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=") + driver +
                               " timeout 60 " + quoted(DRAWGUARD_BINARY) + " play --data-dir " +
                               quoted(dir.path().string()),
                           &out);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("no display"), std::string::npos) << out;
    EXPECT_NE(out.find("result: "), std::string::npos) << out;
    EXPECT_NE(out.find("level=1"), std::string::npos) << out;
  }
}

}  // namespace
