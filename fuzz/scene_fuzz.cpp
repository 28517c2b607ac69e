// Scene, level and prefab files: the text is read as a scene (woken, as a
// scene load does) and as a template (as a level or prefab is loaded), with
// the real asset folder behind it so that prefab and asset references resolve.
// Every fault must come back as an AssetError; nothing else may escape.
#include <string>

#include "engine/assets/scene_builder.h"
#include "engine/scene/world.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(fuzz_support::text(data, size));
  for (auto kind : {engine::SceneBuilder::Kind::Template, engine::SceneBuilder::Kind::Scene}) {
    engine::World world({.assetRoot = DRAWGUARD_ASSET_DIR, .dataDir = fuzz_support::scratch() / "scene", .seed = 1});
    try {
      engine::SceneBuilder builder(world, kind, "fuzz.json");
      builder.build(engine::parseJsonText(text, "fuzz.json"));
    } catch (const engine::AssetError&) {
    }
  }
  return 0;
}
