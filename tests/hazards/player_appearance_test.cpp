// Dressing the character in the stored appearance, and its face.
#include <gtest/gtest.h>

#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "hazards/character_test_world.h"

namespace {

using Names = std::vector<std::string>;

// Checks that the skin, earring, hair and hat follow the ids held in PlayerData, on the live body
// and on the ragdoll alike. Ids get there either through the setters, followed by disabling and
// enabling the root, or through SetUpCharacter, which stores and dresses in one call. The helpers
// compare both bodies each time, because the ragdoll must look the same when it takes over. The
// last test switches the face, which does not depend on the ids.
class PlayerAppearanceTest : public CharacterTestWorld {
 protected:
  PlayerData& data() { return *PlayerData::Instance(); }

  // Every place the skin shows: the live body's skinned renderers, the
  // ragdoll's first one, and the two skin parts of the face.
  void expectSkin(int id) {
    const auto& skin = player->characterMaterial.at(id);
    auto live = player->playerObj->getComponentsInChildren<engine::SkinnedMeshRenderer>();
    ASSERT_FALSE(live.empty());
    for (auto* r : live) EXPECT_EQ(r->sharedMaterial(), skin) << r->object().name;
    // The flag includes inactive objects, which is needed because the ragdoll stays hidden while
    // the character lives.
    auto* ragdoll = player->playerRagdoll->getComponentInChildren<engine::SkinnedMeshRenderer>(true);
    ASSERT_TRUE(ragdoll);
    EXPECT_EQ(ragdoll->sharedMaterial(), skin);
    for (int i : {0, 1})
      EXPECT_EQ(player->face->children().at(i)->getComponent<engine::MeshRenderer>()->sharedMaterial(), skin);
  }

  // Objects of this name anywhere in the world, hidden ones included.
  int countNamed(const std::string& name) const {
    // Walks the whole object tree with its own stack, starting from the roots. It does not filter
    // by activity, so worn items on the hidden ragdoll count too.
    int n = 0;
    const std::vector<engine::Object*> roots = world.roots();
    std::vector<const engine::Object*> stack(roots.begin(), roots.end());
    while (!stack.empty()) {
      const engine::Object* o = stack.back();
      stack.pop_back();
      n += o->name == name;
      for (const engine::Object* c : o->children()) stack.push_back(c);
    }
    return n;
  }

  void expectWorn(const Names& names) {
    EXPECT_EQ(childNames(*player->item), names);
    EXPECT_EQ(childNames(*player->itemInRagdoll), names);
  }
};

TEST_F(PlayerAppearanceTest, PrefabHoldsSixEntriesOfEachKind) {
  EXPECT_EQ(player->characterMaterial.size(), 6u);
  EXPECT_EQ(player->Earring.size(), 6u);
  EXPECT_EQ(player->Hair.size(), 6u);
  EXPECT_EQ(player->Hat.size(), 6u);
  EXPECT_EQ(player->item->parent(), player->headTransform.get());
  EXPECT_EQ(player->face->parent(), player->headTransform.get());
  EXPECT_EQ(player->itemInRagdoll->parent(), player->headRagdollTransform.get());
}

// Ids run on across the tables: hair starts at 6 and hats at 12, so the entry is the id minus 6 or
// minus 12. Earrings have no id of their own and follow the character id.
TEST_F(PlayerAppearanceTest, DefaultIdsWearTheFirstEntryOfEveryTable) {
  expectSkin(0);
  expectWorn({"Earring 0", "Hair 6", "Hat 12"});
  EXPECT_EQ(data().CharacterId(), 0);
  EXPECT_EQ(data().HairId(), 6);
  EXPECT_EQ(data().HatId(), 12);
}

TEST_F(PlayerAppearanceTest, ReEnablingDressesFromTheStoredIdsWithoutDuplicates) {
  data().setCharacterId(3);
  data().setHairId(9);
  data().setHatId(15);
  // The second pass replaces copies made moments earlier, so old and new ones could pile up if
  // removal relied on the frame ending first.
  for (int i = 0; i < 2; ++i) {  // twice within one frame, while the old copies await removal
    root->setActive(false);
    root->setActive(true);
  }
  expectSkin(3);
  expectWorn({"Earring 3", "Hair 9", "Hat 15"});
  frame();
  EXPECT_EQ(countNamed("Hair 6"), 0);  // the replaced copies are gone for good
  EXPECT_EQ(countNamed("Hair 9"), 2);  // one on each body
  expectWorn({"Earring 3", "Hair 9", "Hat 15"});
}

TEST_F(PlayerAppearanceTest, SetUpCharacterStoresTheSelectionAndTheRagdollWearsItAtDeath) {
  // Hair 11 and hat 17 are the last valid ids, 11 - 6 and 17 - 12 both giving entry 5.
  player->SetUpCharacter(2, 11, 17);
  EXPECT_EQ(data().CharacterId(), 2);
  EXPECT_EQ(data().HairId(), 11);
  EXPECT_EQ(data().HatId(), 17);
  expectSkin(2);
  expectWorn({"Earring 2", "Hair 11", "Hat 17"});

  startAction();
  // Dying brings the ragdoll into view, so this search needs no flag for hidden objects. It covers
  // every renderer, where expectSkin reads only the first.
  player->Die();
  for (auto* r : player->playerRagdoll->getComponentsInChildren<engine::SkinnedMeshRenderer>())
    EXPECT_EQ(r->sharedMaterial(), player->characterMaterial[2]) << r->object().name;
}

TEST_F(PlayerAppearanceTest, IdsWithoutAnEntryLeaveThatPieceOffAndSayWhy) {
  // Hair 5 gives entry -1, so the lower bound is tested as well as the upper one. Skin and earring
  // share id 6 but are reported separately.
  player->SetUpCharacter(6, 5, 18);  // one past each table (hair 5 is below the hair ids)
  EXPECT_TRUE(childNames(*player->item).empty());
  EXPECT_EQ(log.count("Player: skin id 6 has no entry (table of 6)"), 1);
  EXPECT_EQ(log.count("Player: earring id 6 has no entry (table of 6)"), 1);
  EXPECT_EQ(log.count("Player: hair id 5 has no entry (table of 6)"), 1);
  EXPECT_EQ(log.count("Player: hat id 18 has no entry (table of 6)"), 1);
  expectSkin(0);  // the body keeps the skin it had

  // A negative character id leaves the earring off, yet the valid hair and hat are still put on:
  // one bad id does not stop the other pieces.
  player->SetUpCharacter(-1, 7, 13);
  expectWorn({"Hair 7", "Hat 13"});
}

TEST_F(PlayerAppearanceTest, ExactlyOneFaceShowsAfterSwitching) {
  struct Case {
    FaceStates face;
    bool normal, smile, angry;
  };
  // The rows build on each other. Angry comes first because the prefab starts on the normal face,
  // and the unknown value follows Normal because it must leave that face showing.
  const Case cases[] = {{FaceStates::Angry, false, false, true},
                        {FaceStates::Smile, false, true, false},
                        {FaceStates::Normal, true, false, false},
                        {static_cast<FaceStates>(7), true, false, false}};  // unknown: unchanged
  EXPECT_TRUE(player->normalFace->activeSelf());  // as placed in the prefab
  for (const Case& c : cases) {
    player->SwitchFaceEmotion(c.face);
    EXPECT_EQ(player->normalFace->activeSelf(), c.normal) << static_cast<int>(c.face);
    EXPECT_EQ(player->smileFace->activeSelf(), c.smile) << static_cast<int>(c.face);
    EXPECT_EQ(player->angryFace->activeSelf(), c.angry) << static_cast<int>(c.face);
  }
}

}  // namespace
