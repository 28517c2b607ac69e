#pragma once
// A picture for interface images. A sprite is named by its asset path
// ("sprites/coin" is assets/sprites/coin.png, or .jpg) and decoded once per
// world through the SpriteCache service when first drawn, or it is made in code from pixels
// (a downloaded picture).
//
// In a scene file a sprite field is the asset path as a text, or null for
// none. Reading a scene checks that the picture exists and decodes, so a
// misspelt sprite is reported with its place in the file like any other
// broken reference (the file's structure is checked; its pixels are decoded
// only when something draws it). Sprites made in code are copied with their object too:
// they carry a "memory:N" name that stands for their pixels while any copy
// of the sprite is alive.
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "engine/assets/fields.h"
#include "engine/render/image.h"
#include "engine/scene/world.h"

namespace engine {

class Sprite {
 public:
  Sprite() = default;
  explicit Sprite(std::string path) : path_(std::move(path)) {}
  static Sprite fromImage(ImageRef image);
  static Sprite fromImage(RgbaImage image);

  const std::string& path() const { return path_; }
  bool empty() const { return path_.empty(); }
  explicit operator bool() const { return !empty(); }
  bool operator==(const Sprite& o) const { return path_ == o.path_; }

  // The pixels, decoded on first use; null when the sprite is empty or its
  // asset cannot be read (the cache logs that once).
  ImageRef image(World& world) const;

 private:
  std::string path_;
  mutable ImageRef image_;
};

// Decoded sprite assets of one world, by asset path. Kept for the world's
// life: scene reloads reuse them.
class SpriteCache : public Service {
 public:
  explicit SpriteCache(World& world) : world_(world) {}

  // Null, with one log line per path, when the path leaves the asset folder,
  // names no file, or the file does not decode.
  ImageRef get(const std::string& path);
  // Like get, but the reason of a failure instead of a log line.
  ImageRef get(const std::string& path, std::string& error);
  // Whether get would find and decode the picture, judged from the file's
  // structure without decoding it: pictures decode on first draw.
  bool check(const std::string& path, std::string& error);

 private:
  std::filesystem::path findFile(const std::string& path, std::string& error) const;

  World& world_;
  std::set<std::string, std::less<>> checked_;
  std::map<std::string, ImageRef, std::less<>> images_;
  std::map<std::string, std::string, std::less<>> failures_;
};

template <>
struct FieldCodec<Sprite> {
  static void read(const Json& j, Sprite& v, Fields& f, const std::string& p);
  static void write(Json& j, const Sprite& v, Fields&) {
    if (v.empty()) j = nullptr;
    else j = v.path();
  }
};

// A copy names the same picture, checked in the copy's world as a read checks it.
template <>
struct FieldCopy<Sprite> {
  static void copy(const void* from, void* to, Fields& f);
};

}  // namespace engine
