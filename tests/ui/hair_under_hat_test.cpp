// Hair worn with a hat stays under the hat's lowest edge, for every hair and
// hat of the shop, as the character and the shop's preview dress them.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include <fmt/format.h>

#include "engine/render/mesh_filter.h"
#include "hazards/player_appearance.h"
#include "tests/ui/game_scene_world.h"

namespace {

// The lowest and highest world heights of the active meshes below `root`.
std::pair<float, float> heights(const engine::Object& root) {
  float low = std::numeric_limits<float>::max(), high = -low;
  for (const engine::MeshFilter* f : root.getComponentsInChildren<engine::MeshFilter>()) {
    const engine::MeshBounds& b = f->mesh->bounds();
    const engine::Mat4 m = f->object().transform.localToWorld();
    for (int c = 0; c < 8; ++c) {
      const float y = (m * engine::Vec4(c & 1 ? b.max.x : b.min.x, c & 2 ? b.max.y : b.min.y,
                                        c & 4 ? b.max.z : b.min.z, 1)).y;
      low = std::min(low, y), high = std::max(high, y);
    }
  }
  return {low, high};
}

class HairUnderHat : public GameSceneWorld {};

TEST_F(HairUnderHat, NoHairPokesThroughAnyHat) {
  engine::Object* head = world.createObject("Head");
  head->transform.setPosition({0.3f, 1.7f, 0});
  for (int hair = 6; hair <= 11; ++hair)
    for (int hat = 12; hat <= 17; ++hat) {
      SCOPED_TRACE(fmt::format("hair {} with hat {}", hair, hat));
      const engine::Object* hairTemplate = world.loadAsset(fmt::format("prefabs/character/Hair {}", hair));
      const engine::Object* hatTemplate = world.loadAsset(fmt::format("prefabs/character/Hat {}", hat));
      ASSERT_TRUE(hairTemplate && hatTemplate);
      replaceAccessories(*head, {hairTemplate, hatTemplate});
      ASSERT_EQ(head->children().size(), 2u);
      const float hatBottom = heights(*head->children()[1]).first;
      EXPECT_LE(heights(*head->children()[0]).second, hatBottom + 1e-4f);
    }
  // Without a hat the hair is left as it is.
  const engine::Object* hairTemplate = world.loadAsset("prefabs/character/Hair 6");
  replaceAccessories(*head, {hairTemplate});
  EXPECT_NEAR(heights(*head->children()[0]).second, 1.7f + 0.07f + 0.34f / 2, 1e-4f);  // the cap's own top
}

}  // namespace
