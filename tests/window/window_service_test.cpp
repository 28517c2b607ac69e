// The Window service's focus listeners.
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/window/window.h"
#include "support/temp_dir.h"

namespace {

using namespace engine;

TEST(WindowService, TellsFocusListenersOfEachChangeOnce) {
  testing_support::TempDir dir;
  WorldConfig config;
  config.dataDir = dir.path();
  World world(config);
  Window& window = world.service<Window>();
  std::string heard;
  window.onFocusLost([&] { heard += "lost "; });
  const int gained = window.onFocusGained([&] { heard += "gained "; });
  // The listener captures this variable by reference and reads it only when called, by which time
  // it holds the id assigned below.
  int once = 0;
  once = window.onFocusLost([&] {
    heard += "once ";
    window.removeListener(once);  // a listener may leave while being told
  });

  EXPECT_TRUE(window.focused());
  window.setFocused(true);  // no change
  window.setFocused(false);
  window.setFocused(false);
  window.setFocused(true);
  window.setFocused(false);
  window.removeListener(gained);
  window.setFocused(true);
  // The first loss reaches both loss listeners in the order they were added, the second only the
  // one that stayed. The last gain is silent because its listener was removed.
  EXPECT_EQ(heard, "lost once gained lost ");
  EXPECT_FALSE(window.closeRequested());
  window.requestClose();
  EXPECT_TRUE(window.closeRequested());
}

}  // namespace
