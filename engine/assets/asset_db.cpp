#include "engine/assets/asset_db.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <string_view>
#include <unordered_map>

#include <sys/stat.h>

#include "engine/assets/bounded_read.h"
#include "engine/assets/clone.h"
#include "engine/assets/scene_builder.h"
#include "engine/memory/scratch_heap.h"

namespace engine {

namespace {

// Asset files parsed once per process: every world (each attempt of a check
// runs a fresh one) builds from the same parsed form. A file is read again
// when its size or modification time changes.
class ParsedFiles {
 public:
  static ParsedFiles& instance() {
    static ParsedFiles files;
    return files;
  }

  // Throws AssetError when the file cannot be read (missing, not a regular
  // file, too large) or is not JSON.
  std::shared_ptr<const Json> get(const std::filesystem::path& path, const std::string& file) {
    struct stat st {};
    // One call for both, where the library's would make two.
    const bool known = ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    const Stamp stamp{static_cast<std::uintmax_t>(st.st_size), st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
    std::lock_guard lock(mutex_);
    if (known)
      if (auto it = entries_.find(path.native()); it != entries_.end() && it->second.stamp == stamp) return it->second.json;
    std::string text, why;
    if (!readBoundedFile(path, text, why)) throw AssetError(file, why);
    auto json = std::make_shared<const Json>(parseJsonText(text, file));
    if (known) entries_[path.native()] = {stamp, json};
    return json;
  }

 private:
  struct Stamp {
    std::uintmax_t size = 0;
    long long seconds = 0, nanoseconds = 0;  // of the last change
    bool operator==(const Stamp&) const = default;
  };
  struct Entry {
    Stamp stamp;
    std::shared_ptr<const Json> json;
  };
  std::mutex mutex_;
  std::unordered_map<std::string, Entry> entries_;
};

// Files loaded again and again (every attempt of a level check loads the
// game's scene and its level into a fresh world) are built once per process,
// as templates in a world of their own, and copied from then on: a copy costs
// a fraction of a build and gives the same objects, components, fields and
// order. A file is built this way on its second load, so that a program that
// loads it once pays nothing more; and only where the program asks for it
// (AssetDb::copyRepeatedLoads).
struct BuiltForm {
  std::shared_ptr<const Json> doc;  // the parsed file it stands for
  Layers layersBefore;              // the loading world's layers it was built for
  std::unique_ptr<World> holder;    // its objects, as templates
  std::vector<const Object*> roots;
  RecordedFields recorded;  // its components' fields, recorded at the first copy
  int loads = 0;
  bool failed = false;
};

class BuiltForms {
 public:
  static BuiltForms& instance() {
    static BuiltForms* forms = new BuiltForms;  // never torn down: its worlds outlive every other
    return *forms;
  }

  // A copy of one file loads the templates it refers to, which may be copies too.
  std::recursive_mutex mutex;
  std::unordered_map<std::string, BuiltForm> byFile;
};

}  // namespace

namespace {
std::atomic<bool> g_copyRepeatedLoads{false};
}  // namespace

void AssetDb::copyRepeatedLoads(bool on) { g_copyRepeatedLoads = on; }

std::vector<Object*> AssetDb::copyBuiltForm(const std::string& key, const std::shared_ptr<const Json>& doc,
                                            SceneBuilder::Kind kind, const std::string& file) {
  if (buildsDirectly_ || !g_copyRepeatedLoads) return {};
  std::lock_guard lock(BuiltForms::instance().mutex);
  BuiltForm* form;
  {
    ScratchHeap::Pause lasting;  // the forms outlive every world that copies them
    form = &BuiltForms::instance().byFile[key];
    if (form->doc != doc || !(form->layersBefore == world_.layers())) {
      *form = {};
      form->doc = doc;
      form->layersBefore = world_.layers();
    }
    if (form->failed) return {};
    if (!form->holder) {
      if (++form->loads < 2) return {};
      {
        WorldScope back(world_);  // a new world makes itself current
        form->holder = std::make_unique<World>(world_.config());
      }
      WorldScope building(*form->holder);
      form->holder->layers() = world_.layers();
      form->holder->service<AssetDb>().buildsDirectly_ = true;  // what it loads, it builds
      try {
        SceneBuilder builder(*form->holder, kind, file);
        for (Object* r : builder.build(*doc)) form->roots.push_back(r);
      } catch (const AssetError&) {
      }
      // A fault is the direct build's to report, in the world that loads.
      if (form->roots.empty() || !form->holder->assetErrors().empty()) {
        form->failed = true;
        return {};
      }
    }
  }
  if (kind == SceneBuilder::Kind::SceneTemplate) SceneBuilder(world_, SceneBuilder::Kind::Scene, file).applySceneSettings(*doc);
  World& holder = *form->holder;
  SceneCopy copy{form->roots, [this, &holder](const Object* o) -> Object* {
                   const std::string path = holder.service<AssetDb>().pathOf(o);
                   return path.empty() ? nullptr : world_.service<AssetDb>().loadTemplate(path);
                 },
                 &form->recorded};
  try {
    return cloneScene(world_, copy, kind == SceneBuilder::Kind::SceneTemplate ? CloneInto::Dormant : CloneInto::Template);
  } catch (const std::exception&) {
    form->failed = true;
    return {};
  }
}

std::string AssetDb::pathOf(const Object* templ) const {
  for (const auto& [path, ref] : templates_)
    if (ref.get() == templ) return path;
  return {};
}

bool AssetDb::safePath(const std::string& path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos) return false;
  // No part of it may step up, wherever it stands.
  for (size_t start = 0; start <= path.size();) {
    const size_t end = std::min(path.find('/', start), path.size());
    if (std::string_view(path).substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

void AssetDb::preload(const std::filesystem::path& assetRoot) {
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(assetRoot, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
    const auto relative = it->path().lexically_relative(assetRoot);
    try {
      ParsedFiles::instance().get(it->path(), "assets/" + relative.generic_string());
    } catch (const AssetError&) {
    }
  }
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
  loading_.push_back(path);
  Object* root = nullptr;
  try {
    auto doc = ParsedFiles::instance().get(world_.config().assetRoot / (path + ".json"), file);
    const auto copied = copyBuiltForm("template " + (world_.config().assetRoot / path).string(), doc,
                                      SceneBuilder::Kind::Template, file);
    if (!copied.empty()) {
      root = copied.front();
    } else {
      SceneBuilder builder(world_, SceneBuilder::Kind::Template, file);
      root = builder.build(*doc).at(0);
    }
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
  try {
    auto doc = ParsedFiles::instance().get(world_.config().assetRoot / "scenes" / (name + ".json"), file);
    const auto copied = copyBuiltForm("scene " + (world_.config().assetRoot / "scenes" / name).string(), doc,
                                      SceneBuilder::Kind::SceneTemplate, file);
    if (!copied.empty()) {
      for (Object* r : copied) world_.wake(r);
      return true;
    }
    SceneBuilder builder(world_, SceneBuilder::Kind::Scene, file);
    builder.build(*doc);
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
