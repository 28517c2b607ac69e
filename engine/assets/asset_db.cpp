#include "engine/assets/asset_db.h"

#include <algorithm>

#include "engine/assets/bounded_read.h"
#include "engine/assets/scene_builder.h"

namespace engine {

bool AssetDb::safePath(const std::string& path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos) return false;
  std::filesystem::path p(path);
  return std::none_of(p.begin(), p.end(), [](const std::filesystem::path& part) { return part == ".."; });
}

Object* AssetDb::loadTemplate(const std::string& path) {
  if (auto it = templates_.find(path); it != templates_.end() && it->second) return it->second.get();
  const std::string file = "assets/" + path + ".json";
  if (!safePath(path)) {
    world_.reportAssetError(file + ": not a path inside the asset folder");
    return nullptr;
  }
  if (std::find(loading_.begin(), loading_.end(), path) != loading_.end()) {
    world_.reportAssetError(file + ": includes itself");
    return nullptr;
  }
  std::string text, why;
  if (!readBoundedFile(world_.config().assetRoot / (path + ".json"), text, why)) {
    world_.reportAssetError(file + ": " + why);
    return nullptr;
  }
  loading_.push_back(path);
  Object* root = nullptr;
  try {
    SceneBuilder builder(world_, SceneBuilder::Kind::Template, file);
    root = builder.build(parseJsonText(text, file)).at(0);
  } catch (const AssetError& e) {
    world_.reportAssetError(e.what());
  }
  loading_.pop_back();
  if (root) templates_[path] = root;
  return root;
}

bool AssetDb::loadScene(const std::string& name) {
  const std::string file = "assets/scenes/" + name + ".json";
  if (!safePath(name)) {
    world_.reportAssetError(file + ": not a path inside the asset folder");
    return false;
  }
  std::string text, why;
  if (!readBoundedFile(world_.config().assetRoot / "scenes" / (name + ".json"), text, why)) {
    world_.reportAssetError(file + ": " + why);
    return false;
  }
  try {
    SceneBuilder builder(world_, SceneBuilder::Kind::Scene, file);
    builder.build(parseJsonText(text, file));
  } catch (const AssetError& e) {
    world_.reportAssetError(e.what());
    return false;
  }
  return true;
}

bool World::loadSceneNow(const std::string& name) {
  sceneName_ = name;
  return service<AssetDb>().loadScene(name);
}

Object* World::loadAsset(const std::string& path) { return service<AssetDb>().loadTemplate(path); }

}  // namespace engine
