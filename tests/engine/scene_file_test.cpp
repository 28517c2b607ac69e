// Scene and template files: building, references, copying, reloading, faults.
#include <gtest/gtest.h>

#include "engine/assets/asset_db.h"
#include "engine/assets/fields.h"
#include "engine/scene/world.h"
#include "support/temp_dir.h"

namespace {

using namespace engine;

// Used as an element of Holder's rows. The key given to each f() call is also what an error path
// shows, as in rows/1/label.
struct Row {
  int id = 0;
  std::string label;
  void fields(Fields& f) { f("id", id)("label", label); }
};

// Carries one field of each kind the tests read from a file: numbers, text, vector, colour,
// references to an object, a component and a template, and lists of structs and of references.
class Holder : public Component {
 public:
  float speed = 1;
  int count = 0;
  bool flag = false;
  std::string text;
  Vec3 offset{0, 0, 0};
  Color tint;
  Ref<Object> target;
  Ref<Holder> peer;
  Ref<Object> prefab;
  std::vector<Row> rows;
  std::vector<Ref<Object>> list;
  // Left out of fields(), so a scene file cannot set it. It counts the onCreate calls of this one
  // instance, which tells a component that was started from one that was merely loaded.
  int created = 0;
  void fields(Fields& f) override {
    f("speed", speed)("count", count)("flag", flag)("text", text)("offset", offset)("tint", tint)
     ("target", target)("peer", peer)("prefab", prefab)("rows", rows)("list", list);
  }
  void onCreate() override { ++created; }
};
DRAWGUARD_COMPONENT(Holder)

class Keeper : public Component {
 public:
  // Registers as soon as the component is created, so a second copy arriving with a later load
  // registers itself as well.
  void onCreate() override { world().keepOnLoad(&object()); }
};
DRAWGUARD_COMPONENT(Keeper)

class SceneFileTest : public ::testing::Test {
 protected:
  // Declared before world because members are built in order and destroyed in reverse: the folder
  // must exist while the world uses it. log comes last since it needs world.log().
  testing_support::TempDir dir;
  World world{{.assetRoot = dir.path(), .dataDir = dir.path()}};
  LogCapture log{world.log()};
};

TEST_F(SceneFileTest, BuildsObjectsComponentsAndForwardReferences) {
  dir.write("prefabs/Bee.json", R"({"name": "Bee", "children": [{"name": "Wing"}]})");
  // A is listed before B, yet refers to B and B/C, so references can be resolved only once the
  // objects they name exist. The layer name used by A is defined at the top of the same file as
  // number 8.
  dir.write("scenes/Game.json", R"({
    "layers": {"8": "DrawObject"},
    "objects": [
      {"name": "A", "tag": "Player", "layer": "DrawObject", "position": [1, 2, 3], "rotation": [0, 90, 0],
       "components": [{"type": "Holder", "speed": 2.5, "count": 3, "flag": true, "text": "hi",
                       "offset": [1, 0, 0], "tint": "#ff0000", "target": {"ref": "B/C"},
                       "peer": {"ref": "B"}, "prefab": {"asset": "prefabs/Bee"},
                       "rows": [{"id": 6, "label": "hair"}], "list": [{"ref": "B"}, null]}]},
      {"name": "B", "active": false, "components": [{"type": "Holder"}], "children": [{"name": "C"}]}
    ]})");
  // The failure message checks for an empty list first, since indexing assetErrors() with no entry
  // would be out of range.
  ASSERT_TRUE(world.loadSceneNow("Game")) << (world.assetErrors().empty() ? "" : world.assetErrors()[0]);
  Object* a = world.find("A");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->tag, "Player");
  EXPECT_EQ(a->layer(), 8);
  EXPECT_NEAR(a->transform.eulerAngles().y, 90, 1e-3);
  auto* h = a->getComponent<Holder>();
  EXPECT_EQ(h->speed, 2.5f);
  EXPECT_EQ(h->count, 3);
  EXPECT_TRUE(h->flag);
  EXPECT_EQ(h->text, "hi");
  EXPECT_EQ(h->tint, (Color{1, 0, 0, 1}));
  ASSERT_TRUE(h->target);
  EXPECT_EQ(h->target->name, "C");
  ASSERT_TRUE(h->peer);
  // The file gives just the object path "B"; for a Ref<Holder> it resolves to the Holder on that
  // object.
  EXPECT_EQ(h->peer->object().name, "B");
  EXPECT_EQ(h->peer->created, 0);  // B is loaded inactive
  ASSERT_TRUE(h->prefab);
  EXPECT_TRUE(h->prefab->isTemplate());
  ASSERT_EQ(h->rows.size(), 1u);
  EXPECT_EQ(h->rows[0].label, "hair");
  // A null in the list keeps its place as an empty reference, so the size is 2, not 1.
  ASSERT_EQ(h->list.size(), 2u);
  EXPECT_FALSE(h->list[1]);
  // The scene holds two Holders, but the one on the inactive B is not counted.
  EXPECT_EQ(world.countActive<Holder>(), 1);
}

TEST_F(SceneFileTest, InstantiateCopiesFieldsAndMapsInnerReferences) {
  // Paths inside a template start at its own root, hence "Unit/Eye" and not "Eye".
  dir.write("prefabs/Unit.json", R"({"name": "Unit", "components": [
      {"type": "Holder", "speed": 4, "target": {"ref": "Unit/Eye"}, "peer": {"ref": "Unit/Eye"}}],
    "children": [{"name": "Eye", "position": [0, 1, 0], "components": [{"type": "Holder"}]}]})");
  Object* templ = world.loadAsset("prefabs/Unit");
  ASSERT_TRUE(templ);
  EXPECT_EQ(world.countActive<Holder>(), 0);  // templates are not part of the scene
  Object* outside = world.createObject("Outside");
  Object* copy = world.instantiate(*templ, Vec3(5, 0, 0), identityQuat());
  auto* h = copy->getComponent<Holder>();
  EXPECT_EQ(h->speed, 4);
  EXPECT_EQ(h->created, 1);
  EXPECT_EQ(h->target.get(), copy->find("Eye"));  // mapped onto the copy
  // A component on a later child is mapped too (copies exist before fields are read).
  EXPECT_EQ(h->peer.get(), copy->find("Eye")->getComponent<Holder>());
  // Points the first copy at an object outside its tree. Copying that copy must then leave the
  // reference alone, because Outside has no counterpart in the new tree to map to.
  h->target = outside;
  Object* second = world.instantiate(*copy);
  EXPECT_EQ(second->getComponent<Holder>()->target.get(), outside);  // kept
  EXPECT_NEAR(second->find("Eye")->transform.position().y, 1, 1e-5);
}

TEST_F(SceneFileTest, PrefabInstanceWithOverrides) {
  dir.write("prefabs/Unit.json", R"({"name": "Unit", "components": [{"type": "Holder", "speed": 4, "count": 1}]})");
  // An override replaces single fields, not the whole component: speed goes from 4 to 9 while
  // count keeps the template's 1.
  dir.write("scenes/Game.json", R"({"objects": [
      {"prefab": "prefabs/Unit", "name": "U1", "position": [1, 0, 0], "override": {"Holder": {"speed": 9}}}]})");
  ASSERT_TRUE(world.loadSceneNow("Game"));
  auto* h = world.find("U1")->getComponent<Holder>();
  EXPECT_EQ(h->speed, 9);
  EXPECT_EQ(h->count, 1);
}

TEST_F(SceneFileTest, SceneLoadReplacesEverythingButKeptObjects) {
  dir.write("scenes/Game.json", R"({"objects": [
      {"name": "Kept", "components": [{"type": "Keeper"}]}, {"name": "Plain", "components": [{"type": "Holder"}]}]})");
  ASSERT_TRUE(world.loadSceneNow("Game"));
  // These references turn false when their target is destroyed, so they show which objects
  // outlived the load without touching a dead one.
  Ref<Object> kept(world.find("Kept"));
  Ref<Holder> oldHolder(world.findFirstActive<Holder>());
  world.loadScene("Game");
  EXPECT_TRUE(oldHolder);  // deferred to the end of the frame
  // One frame is enough to carry out the load requested above.
  world.frame(1.0f / 60);
  EXPECT_FALSE(oldHolder);
  ASSERT_TRUE(world.findFirstActive<Holder>());
  EXPECT_NE(world.findFirstActive<Holder>(), oldHolder.get());
  EXPECT_TRUE(kept);
  // The second copy of the kept object arrived with the load; it is a plain
  // object here (removing duplicates is the component's own business).
  EXPECT_EQ(world.roots().size(), 3u);
}

TEST_F(SceneFileTest, FaultsNameTheFileAndPlaceAndLeaveNothingBehind) {
  // text is a whole scene file; expect is a part of the message its load must produce.
  struct Case { const char* text; const char* expect; };
  const Case cases[] = {
      {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "speed": "fast"}]}]})",
       "/objects/0/components/0/speed: expected a number"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})", "unknown component type \"Nope\""},
      {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "sped": 1}]}]})",
       "/objects/0/components/0/sped: unknown field"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "target": {"ref": "Z"}}]}]})",
       "no object at \"Z\""},
      {R"({"objects": [{"name": "A", "layer": "Nowhere"}]})", "/objects/0/layer: unknown layer"},
      {R"({"objects": [{"prefab": "prefabs/Missing"}]})", "cannot load"},
      {"{\"objects\": [\n  {\"name\": \"A\",\n", "line 3"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "offset": [1, 2]}]}]})",
       "expected a list of 3 numbers"},
      // The place of a field read after others, and of one inside a row of a list.
      {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "speed": 2, "text": "t", "tint": 3}]}]})",
       "/objects/0/components/0/tint: expected [r, g, b] or [r, g, b, a]"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "rows": [{"id": 1}, {"label": 2}]}]}]})",
       "/objects/0/components/0/rows/1/label: expected a text"},
  };
  // All cases share one world and one file name, so the error list keeps growing. Comparing with
  // the size before the load proves that back() belongs to this case and not to the previous one.
  for (const auto& c : cases) {
    dir.write("scenes/Bad.json", c.text);
    size_t before = world.assetErrors().size();
    EXPECT_FALSE(world.loadSceneNow("Bad")) << c.text;
    ASSERT_GT(world.assetErrors().size(), before);
    const std::string& msg = world.assetErrors().back();
    EXPECT_NE(msg.find("assets/scenes/Bad.json"), std::string::npos) << msg;
    EXPECT_NE(msg.find(c.expect), std::string::npos) << msg;
    // In several cases the object itself is well formed and the fault lies in its components or
    // references, so a failed load must also remove what it had already built.
    EXPECT_TRUE(world.roots().empty()) << msg;
  }
  EXPECT_FALSE(world.loadSceneNow("Absent"));
  EXPECT_NE(world.assetErrors().back().find("cannot be read"), std::string::npos);
  EXPECT_EQ(world.loadAsset("../outside"), nullptr);
}

TEST(AssetPaths, OnlyPathsThatStayInsideTheAssetFolderAreSafe) {
  struct Case {
    const char* path;
    bool safe;
  };
  // A ".." counts only when it is a whole path segment: "..a/b.." is accepted, while "a/.." is
  // refused although it would not climb above the root. Empty and absolute paths and backslashes
  // are refused too.
  for (const Case& c : {Case{"prefabs/Rock", true}, Case{"a//b", true}, Case{"..a/b..", true}, Case{"a/./b", true},
                        Case{"", false}, Case{"/etc/passwd", false}, Case{"..", false}, Case{"../x", false},
                        Case{"a/../../x", false}, Case{"a/..", false}, Case{"a\\b", false}})
    EXPECT_EQ(AssetDb::safePath(c.path), c.safe) << c.path;
}

}  // namespace
