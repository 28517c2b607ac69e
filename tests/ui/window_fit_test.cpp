// The size the game window opens at without --size: 9:16, inside the
// display's usable area, at most 90 % of its height.
#include <gtest/gtest.h>

#include "engine/platform/window/window_fit.h"

namespace {

TEST(WindowFit, NineBySixteenWithinTheUsableArea) {
  struct Case {
    int usableWidth, usableHeight;
    engine::WindowSize expected;
  } cases[] = {
      {1366, 768, {388, 691}},     // a small laptop, no task bar
      {1366, 728, {368, 655}},     // the same with a 40-pixel panel
      {1920, 1040, {526, 936}},
      {2560, 1400, {708, 1260}},
      {3840, 2160, {1093, 1944}},
      {400, 1000, {400, 711}},     // a narrow display: the width decides
      {0, 0, engine::kFallbackWindowSize},
      {-5, 900, engine::kFallbackWindowSize},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.usableWidth << "x" << c.usableHeight);
    const engine::WindowSize fit = engine::fitPortraitWindow(c.usableWidth, c.usableHeight);
    EXPECT_EQ(fit, c.expected) << fit.width << "x" << fit.height;
    if (c.usableWidth > 0 && c.usableHeight > 0) {
      EXPECT_LE(fit.width, c.usableWidth);
      EXPECT_LE(fit.height, c.usableHeight * 0.9 + 1e-9);
    }
  }
}

}  // namespace
