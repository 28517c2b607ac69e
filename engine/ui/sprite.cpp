/*
 * Resolves sprites to pixels along two routes: a path starting with "memory:" is looked up in a
 * process-wide table of weak references, and other paths are searched for as files below the
 * world's asset root, decoded and kept in that world's cache. Reading and copying sprite fields
 * take the cheaper check route, which leaves decoding to the first draw. File failures from either
 * get or check land in one map per world, so a path that failed is not tried again there. The
 * process-wide tables are each guarded by a mutex; the per-world maps are not.
 */
#include "engine/ui/sprite.h"

#include <mutex>
#include <set>

#include "engine/assets/asset_db.h"
#include "engine/platform/image_loader.h"

namespace engine {

namespace {

constexpr std::string_view kMemoryPrefix = "memory:";

// Pictures made in code, by their "memory:N" name, while any sprite holds them.
struct MemorySprites {
  std::mutex mutex;
  // Weak, so the table does not keep pixels alive; that is left to the holders of the image.
  // std::less<> allows a lookup by string_view without building a string.
  std::map<std::string, std::weak_ptr<const RgbaImage>, std::less<>> images;
  // Only counts up, so a name is not given out twice in a process and an old path cannot come to
  // mean a newer picture.
  uint64_t next = 1;
};

MemorySprites& memorySprites() {
  static MemorySprites table;
  return table;
}

// Picture files found sound once in this process, by asset folder and sprite
// path: every world checks the sprites of the same scenes again. A file
// spoilt later in the run is still caught when it is decoded for drawing.
struct SoundPictures {
  std::mutex mutex;
  std::set<std::string, std::less<>> files;
};

SoundPictures& soundPictures() {
  static SoundPictures table;
  return table;
}

bool knownSound(const std::string& file) {
  auto& table = soundPictures();
  std::lock_guard lock(table.mutex);
  return table.files.count(file) > 0;
}

void rememberSound(std::string file) {
  auto& table = soundPictures();
  std::lock_guard lock(table.mutex);
  table.files.insert(std::move(file));
}

// Null both for a name not in the table and for one whose last holder is gone, since lock() on an
// expired entry gives null.
ImageRef findMemorySprite(std::string_view name) {
  auto& table = memorySprites();
  std::lock_guard lock(table.mutex);
  auto it = table.images.find(name);
  return it == table.images.end() ? nullptr : it->second.lock();
}

}  // namespace

Sprite Sprite::fromImage(ImageRef image) {
  if (!image) return {};
  auto& table = memorySprites();
  std::string name;
  {
    std::lock_guard lock(table.mutex);
    // Sweeps out names whose pictures are gone; without this the table would grow with every
    // picture made.
    std::erase_if(table.images, [](const auto& e) { return e.second.expired(); });
    name = std::string(kMemoryPrefix) + std::to_string(table.next++);
    table.images.emplace(name, image);
  }
  Sprite s(std::move(name));
  // The sprite needs its own strong reference: the table's weak one would expire as soon as the
  // caller let go of the image.
  s.image_ = std::move(image);
  return s;
}

Sprite Sprite::fromImage(RgbaImage image) {
  // Version 0 counts as not yet assigned; a version the caller has set is kept.
  if (image.version == 0) image.version = newImageVersion();
  return fromImage(std::make_shared<const RgbaImage>(std::move(image)));
}

ImageRef Sprite::image(World& world) const {
  // A found picture stays in image_, so later calls skip the cache. A null is not remembered here,
  // so a failed sprite asks the cache again on each call.
  if (!image_ && !path_.empty()) image_ = world.service<SpriteCache>().get(path_);
  return image_;
}

ImageRef SpriteCache::get(const std::string& path) {
  std::string error;
  // Must be read before the lookup, which records the failure itself; read afterwards, it would be
  // true even the first time and nothing would be logged. A failure that check recorded earlier
  // also counts as known.
  const bool known = failures_.count(path) > 0;
  ImageRef image = get(path, error);
  if (!image && !known) world_.log().warning("sprite " + path + ": " + error);
  return image;
}

std::filesystem::path SpriteCache::findFile(const std::string& path, std::string& error) const {
  if (!AssetDb::safePath(path)) {
    error = "not a path inside the asset folder";
    return {};
  }
  const auto base = world_.config().assetRoot / path;
  std::error_code ec;
  for (const char* ext : {".png", ".jpg", ".jpeg"}) {
    auto candidate = base;
    // Appends rather than replaces, so a path "ui/v1.2" is tried as "ui/v1.2.png". With several
    // files of one name the .png wins.
    candidate += ext;
    if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
  }
  error = "no picture file (tried .png, .jpg, .jpeg)";
  return {};
}

ImageRef SpriteCache::get(const std::string& path, std::string& error) {
  // Memory pictures stay out of images_, whose strong references would hold their pixels for the
  // world's life.
  if (path.starts_with(kMemoryPrefix)) {
    ImageRef image = findMemorySprite(path);
    if (!image) error = "no picture of that name is alive";
    return image;
  }
  if (auto it = images_.find(path); it != images_.end()) return it->second;
  if (auto it = failures_.find(path); it != failures_.end()) {
    error = it->second;
    return nullptr;
  }
  if (const auto file = findFile(path, error); !file.empty()) {
    if (DecodedImage decoded = loadImageFile(file)) {
      auto image = std::make_shared<const RgbaImage>(std::move(*decoded.image));
      images_.emplace(path, image);
      return image;
    } else {
      error = decoded.error;
    }
  }
  // Reached when no file was found and when decoding failed; error holds the reason in both cases
  // and is handed out again on later calls.
  failures_.emplace(path, error);
  return nullptr;
}

bool SpriteCache::check(const std::string& path, std::string& error) {
  // Neither case touches a file: get answers from the memory table or from the decoded pictures.
  if (path.starts_with(kMemoryPrefix) || images_.count(path)) return static_cast<bool>(get(path, error));
  if (checked_.count(path)) return true;
  if (auto it = failures_.find(path); it != failures_.end()) {
    error = it->second;
    return false;
  }
  // Known by the asset folder and the path: only a safe path was ever found sound.
  std::string known = world_.config().assetRoot.native();
  // Marks where the folder ends, as a file path cannot contain a NUL. Without it, folder "x" with
  // path "ab" and folder "xa" with path "b" would both give "xab".
  known += '\0';
  known += path;
  if (knownSound(known)) {
    checked_.insert(path);
    return true;
  }
  if (const auto file = findFile(path, error); !file.empty()) {
    error = checkImageFile(file);
    if (error.empty()) {
      checked_.insert(path);
      rememberSound(std::move(known));
      return true;
    }
  }
  failures_.emplace(path, error);
  return false;
}

namespace {

// A sprite of `path` once the current world has found its picture sound.
Sprite checkedSprite(const std::string& path, const std::string& pointer) {
  // With no current world there is no cache to ask, so the sprite is made unchecked and a bad path
  // shows only when its picture is requested.
  if (World* world = World::current()) {
    std::string error;
    if (!world->service<SpriteCache>().check(path, error)) fieldError(pointer, "sprite '" + path + "': " + error);
  }
  return Sprite(path);
}

}  // namespace

void FieldCodec<Sprite>::read(const Json& j, Sprite& v, Fields&, const std::string& p) {
  if (j.is_null()) {
    v = {};
    return;
  }
  if (!j.is_string()) fieldError(p, "expected a sprite path like \"sprites/coin\", or null");
  const std::string& path = j.get_ref<const std::string&>();
  // Refused so that none has a single spelling, the null that write produces for an empty sprite.
  if (path.empty()) fieldError(p, "empty sprite path (use null for none)");
  v = checkedSprite(path, p);
}

// As a read of the original's text would give, without the text.
void FieldCopy<Sprite>::copy(const void* from, void* to, Fields&) {
  // Only the path is carried over, not the decoded image_: the copy looks its pixels up when first
  // asked for them. The empty pointer is passed because a copy has no place in a scene file.
  const Sprite& original = *static_cast<const Sprite*>(from);
  *static_cast<Sprite*>(to) = original.empty() ? Sprite() : checkedSprite(original.path(), "");
}

}  // namespace engine
