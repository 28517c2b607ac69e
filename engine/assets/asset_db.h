#pragma once
// Asset files under the asset root: scenes (scenes/NAME.json) and templates
// loaded by path ("Level/Level 3" -> Level/Level 3.json). Templates are kept
// for the whole run and copied by World::instantiate.
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/assets/scene_builder.h"
#include "engine/scene/world.h"

namespace engine {

using Json = nlohmann::json;

class AssetDb : public Service {
 public:
  explicit AssetDb(World& world) : world_(world) {}

  // Null (with the fault reported to the world) when the file is missing or bad.
  Object* loadTemplate(const std::string& path);
  // Builds the scene's objects live; false (fault reported) when the file is bad.
  bool loadScene(const std::string& name);
  // Asset paths must stay under the asset root.
  static bool safePath(const std::string& path);
  // Parses every scene and template file under `assetRoot` into the
  // process's cache of parsed files, so that processes forked afterwards
  // share it. Faults are left for the load that meets them.
  static void preload(const std::filesystem::path& assetRoot);
  // Whether files loaded again are copied from a form built once per process
  // (off by default: a long game would keep a built form of every level it
  // played twice; the headless attempt runner, which loads the same files
  // thousands of times, turns it on).
  static void copyRepeatedLoads(bool on);
  // The path a template of this world was loaded from; empty for any other object.
  std::string pathOf(const Object* templ) const;

 private:
  // Copies a file's objects from the process's built form of it when there
  // is one for this world's layers; empty: build them from the file.
  std::vector<Object*> copyBuiltForm(const std::string& key, const std::shared_ptr<const Json>& doc,
                                     SceneBuilder::Kind kind, const std::string& file);

  World& world_;
  std::map<std::string, Ref<Object>> templates_;
  std::vector<std::string> loading_;  // guards against an asset that includes itself
  bool buildsDirectly_ = false;        // a built form's own world: it copies nothing
};

}  // namespace engine
