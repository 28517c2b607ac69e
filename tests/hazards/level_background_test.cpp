// The screen picture chosen by the level: a new one every five levels,
// cycling through the list; without pictures the scene's own stays.
#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "hazards/level_background.h"
#include "tests/core/core_test_world.h"

namespace {

// Stores a level, builds a background with a given number of pictures, runs one frame and checks
// which sprite the image ended up with.
class LevelBackgroundTest : public CoreTestWorld {
 protected:
  engine::Image* backgroundAtLevel(int level, int pictures) {
    // The level is stored before the frame in which the component chooses its picture.
    settings().setInt("game_res_level", level);
    engine::Object* o = world.createObject("Background");
    auto* image = o->addComponent<engine::Image>();
    image->sprite = engine::Sprite("placed");
    auto* bg = o->addComponent<BackGround>();
    for (int i = 0; i < pictures; ++i) bg->sprite.emplace_back("picture-" + std::to_string(i));
    frame();
    return image;
  }
};

TEST_F(LevelBackgroundTest, ThePictureChangesEveryFiveLevelsAndCycles) {
  struct Case { int level, pictures; const char* shown; };
  // The index is the level divided by five, wrapped to the list: 14 gives 2, 15 gives 3 and wraps
  // to 0. Level -5 gives -1, which wraps to the last picture instead of becoming a negative index.
  const Case cases[] = {
      {1, 3, "picture-0"}, {4, 3, "picture-0"},  {5, 3, "picture-1"},  {14, 3, "picture-2"},
      {15, 3, "picture-0"}, {0, 3, "picture-0"}, {-5, 3, "picture-2"}, {12, 0, "placed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + ", " + std::to_string(c.pictures) + " pictures");
    EXPECT_EQ(backgroundAtLevel(c.level, c.pictures)->sprite.path(), c.shown);
  }
}

}  // namespace
