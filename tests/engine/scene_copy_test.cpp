// A scene or template loaded again is copied from the form built on an
// earlier load; the copy must be the build: the same objects, components,
// fields and the same order of components in the world (the order they are
// updated in).
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/asset_db.h"
#include "engine/assets/fields.h"
#include "engine/render/material.h"
#include "engine/scene/world.h"
#include "support/temp_dir.h"

namespace {

using namespace engine;

std::string pathOf(const Object& o) {
  std::string path = o.name;
  for (const Object* p = o.parent(); p; p = p->parent()) path = p->name + "/" + path;
  return path;
}

// References written as the path of what they point at, so that two worlds compare.
class PathRefs : public RefCodec {
 public:
  explicit PathRefs(World& world) : world_(world) {}
  Object* resolve(const Json&, const std::string&) override { return nullptr; }
  Json encode(const Object* o) override {
    if (!o) return nullptr;
    if (o->isTemplate()) return "template " + world_.service<AssetDb>().pathOf(const_cast<Object*>(o)->root()) + " " + pathOf(*o);
    return pathOf(*o);
  }

 private:
  World& world_;
};

std::string exact(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%a", v);
  return text;
}

void describe(World& world, const Object& o, std::vector<std::string>& out) {
  auto& t = o.transform;
  std::string line = pathOf(o) + " tag=" + o.tag + " layer=" + std::to_string(o.layer()) +
                     " active=" + std::to_string(o.activeSelf());
  for (float v : {t.localPosition.x, t.localPosition.y, t.localPosition.z, t.localRotation.w, t.localRotation.x,
                  t.localRotation.y, t.localRotation.z, t.localScale.x, t.localScale.y, t.localScale.z})
    line += " " + exact(v);
  out.push_back(line);
  PathRefs refs(world);
  for (auto& c : o.components()) {
    Json data = Json::object();
    Fields writer(Fields::Mode::Write, data, refs, "");
    c->fields(writer);
    out.push_back("  " + ComponentRegistry::instance().nameOf(*c) + " enabled=" + std::to_string(c->enabled()) +
                  " " + data.dump());
  }
  for (const Object* child : o.children()) describe(world, *child, out);
}

// Everything a scene's build decides, as lines of text.
std::vector<std::string> describe(World& world) {
  std::vector<std::string> out;
  WorldScope scope(world);  // shared materials are named by their world
  for (const Object* r : world.roots())
    if (!r->isTemplate()) describe(world, *r, out);
  for (const Component* c : world.findAllActive<Component>())
    out.push_back("update " + pathOf(c->object()) + " " + ComponentRegistry::instance().nameOf(*c));
  return out;
}

// A template's tree as lines of text.
std::vector<std::string> describeTemplate(World& world, const std::string& path) {
  std::vector<std::string> out;
  WorldScope scope(world);
  if (Object* t = world.loadAsset(path)) describe(world, *t, out);
  return out;
}

void expectSame(const std::vector<std::string>& built, const std::vector<std::string>& copied) {
  for (size_t i = 0; i < std::min(built.size(), copied.size()); ++i)
    ASSERT_EQ(built[i], copied[i]) << "line " << i;
  EXPECT_EQ(built.size(), copied.size());
}

class Tagged : public Component {
 public:
  Ref<Object> target;
  Ref<Tagged> peer;
  std::shared_ptr<Material> material;
  Quat turn = identityQuat();
  void fields(Fields& f) override { f("target", target)("peer", peer)("material", material)("turn", turn); }
};
DRAWGUARD_COMPONENT(Tagged)

// Copies are what the attempt runner asks for; a test of its own process turns them on.
class SceneCopy : public ::testing::Test {
 protected:
  SceneCopy() { AssetDb::copyRepeatedLoads(true); }
  ~SceneCopy() override { AssetDb::copyRepeatedLoads(false); }
};

TEST_F(SceneCopy, ACopiedSceneIsItsBuild) {
  testing_support::TempDir dir;
  dir.write("materials/red.json", R"({"color": [1, 0, 0, 1]})");
  dir.write("prefabs/Unit.json", R"({"name": "Unit", "components": [{"type": "Tagged", "target": {"ref": "Unit/Eye"}}],
    "children": [{"name": "Eye", "components": [{"type": "Tagged", "material": "materials/red"}]}]})");
  // A prefab instance given a component of its own and a child of its own:
  // the build attaches its own component after the prefab's children's.
  dir.write("scenes/Game.json", R"({"layers": {"9": "Extra"}, "objects": [
      {"name": "A", "layer": "Extra", "rotation": [10, 20, 30],
       "components": [{"type": "Tagged", "target": {"ref": "B/U"}, "peer": {"ref": "B/U/Eye"},
                       "material": {"color": [0, 1, 0, 1]}, "turn": [0, 45, 0]}]},
      {"name": "B", "children": [
        {"prefab": "prefabs/Unit", "name": "U", "components": [{"type": "Tagged", "material": "materials/red"}],
         "children": [{"name": "Own", "components": [{"type": "Tagged", "target": {"asset": "prefabs/Unit"}}]}]}]}]})");
  auto load = [&](World& world) {
    ASSERT_TRUE(world.loadSceneNow("Game")) << (world.assetErrors().empty() ? "" : world.assetErrors()[0]);
  };
  std::vector<std::string> built, builtTemplate;
  {
    World world({.assetRoot = dir.path(), .dataDir = dir.path()});
    load(world);
    built = describe(world);
    builtTemplate = describeTemplate(world, "prefabs/Unit");
  }
  World copied({.assetRoot = dir.path(), .dataDir = dir.path()});
  load(copied);  // the second load of the file: a copy
  expectSame(built, describe(copied));
  ASSERT_FALSE(builtTemplate.empty());
  expectSame(builtTemplate, describeTemplate(copied, "prefabs/Unit"));  // a copy as well

  // The copy's shared material is its own world's, not the first world's.
  auto* eye = copied.find("B/U/Eye")->getComponent<Tagged>();
  EXPECT_EQ(eye->material, copied.service<Materials>().get("materials/red"));
  Object* unit = copied.find("B/U");
  ASSERT_EQ(unit->components().size(), 2u);
  EXPECT_EQ(static_cast<Tagged*>(unit->components()[1].get())->material, eye->material);
  // A reference to a template lands on the loading world's template.
  Object* templ = copied.find("B/U/Own")->getComponent<Tagged>()->target.get();
  ASSERT_TRUE(templ);
  EXPECT_EQ(templ, copied.loadAsset("prefabs/Unit"));

  // Later loads replay the fields the first copy recorded: still the build.
  World again({.assetRoot = dir.path(), .dataDir = dir.path()});
  load(again);
  expectSame(built, describe(again));
}

// A material of its own is copied as its fields would read it back: every
// value kept, and an empty texture path (set by code) becomes no texture.
TEST_F(SceneCopy, AnOwnMaterialCopiesAsItsFieldsRead) {
  testing_support::TempDir dir;
  World world({.assetRoot = dir.path(), .dataDir = dir.path()});
  for (const std::optional<std::string>& texture : {std::optional<std::string>("sprites/Bg"),
                                                     std::optional<std::string>(""), std::optional<std::string>()}) {
    Object* original = world.createObject("Original");
    auto* tagged = original->addComponent<Tagged>();
    tagged->material = std::make_shared<Material>(Material{"Own", Color{0.5f, 0.25f, 1, 0.75f}, texture, "Unlit"});
    const Object* copy = world.instantiate(*original);
    const auto& copied = copy->getComponent<Tagged>()->material;
    ASSERT_TRUE(copied);
    EXPECT_NE(copied, tagged->material) << "its own, not shared";
    EXPECT_EQ(copied->name, "Own");
    EXPECT_EQ(copied->color, tagged->material->color);
    EXPECT_EQ(copied->shader, "Unlit");
    EXPECT_EQ(copied->texture, texture && !texture->empty() ? texture : std::nullopt);
  }
}

TEST_F(SceneCopy, AChangedFileIsReadAgain) {
  testing_support::TempDir dir;
  dir.write("prefabs/Unit.json", R"({"name": "Before"})");
  auto nameNow = [&] {
    World world({.assetRoot = dir.path(), .dataDir = dir.path()});
    const Object* t = world.loadAsset("prefabs/Unit");
    return t ? t->name : std::string("(none)");
  };
  for (int load = 0; load < 3; ++load) ASSERT_EQ(nameNow(), "Before");  // built, then copied
  dir.write("prefabs/Unit.json", R"({"name": "After the edit"})");
  EXPECT_EQ(nameNow(), "After the edit");
  EXPECT_EQ(nameNow(), "After the edit");
}

TEST_F(SceneCopy, TheGameSceneCopiesAsItBuilds) {
  testing_support::TempDir first, second;
  // One world at a time: the scene's single-instance parts look for each other.
  std::vector<std::string> built, builtLevel;
  {
    World world({.dataDir = first.path(), .seed = 1});
    ASSERT_TRUE(world.loadSceneNow("Game"));
    built = describe(world);
    builtLevel = describeTemplate(world, "Level/Level 49");
  }
  World copied({.dataDir = second.path(), .seed = 1});
  ASSERT_TRUE(copied.loadSceneNow("Game"));
  expectSame(built, describe(copied));
  ASSERT_FALSE(builtLevel.empty());
  expectSame(builtLevel, describeTemplate(copied, "Level/Level 49"));
}

}  // namespace
