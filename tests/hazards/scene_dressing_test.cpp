// One theme per attempt, on the background material and every dressed mesh.
#include <gtest/gtest.h>

#include "hazards/scene_dressing.h"
#include "tests/core/core_test_world.h"

namespace {

// Builds a background with a list of themes and some meshes to dress, lets them start, and
// compares what they wear with the theme the background picked. The choice may differ from run to
// run, so the tests read ColorId back instead of expecting a fixed theme.
class SceneDressingTest : public CoreTestWorld {
 protected:
  SetupBackground* makeThemes(int count) {
    auto* bg = world.createObject("Background")->addComponent<SetupBackground>();
    bg->backgroundMat = std::make_shared<engine::Material>();
    for (int i = 0; i < count; ++i) {
      auto skin = std::make_shared<engine::Material>();
      // Skins vary in red and backgrounds in green, in steps of a quarter, so no two themes look
      // alike and a colour taken from the wrong entry shows up.
      skin->color = {static_cast<float>(i) / 4, 0, 0, 1};
      bg->backGrounds.push_back({skin, engine::Color{0, static_cast<float>(i) / 4, 0, 1}});
    }
    return bg;
  }
  engine::MeshRenderer* dressedMesh() {
    engine::Object* o = world.createObject("Mesh");
    auto* r = o->addComponent<engine::MeshRenderer>();
    o->addComponent<SetupMaterials>()->meshRenderer = r;
    return r;
  }
};

TEST_F(SceneDressingTest, EveryDressedMeshWearsTheOneThemeOfTheAttempt) {
  SetupBackground* bg = makeThemes(4);
  auto* a = dressedMesh();
  auto* b = dressedMesh();
  world.advance(0.1);
  ASSERT_TRUE(bg->currentColor());
  EXPECT_EQ(a->sharedMaterial(), bg->currentColor());
  EXPECT_EQ(b->sharedMaterial(), bg->currentColor());
  // Both halves must come from the same entry: the meshes take its material, the background its
  // colour.
  EXPECT_EQ(bg->backgroundMat->color, bg->backGrounds[bg->ColorId].backgroundColor);
}

TEST_F(SceneDressingTest, ASingleThemeIsAlwaysChosen) {
  SetupBackground* bg = makeThemes(1);
  world.frame(1.0f / 60);
  EXPECT_EQ(bg->ColorId, 0);
}

}  // namespace
