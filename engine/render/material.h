#pragma once
// Surface data a renderer draws with: a colour, an optional texture and the
// name of a shader. Materials are shared by pointer; changing a shared one
// changes every renderer that uses it (Renderer::material() makes a
// renderer's own copy when only one should change).
//
// In scene files a material field is either an asset path, "materials/Skin",
// naming one shared material of the world (see Materials), or an inline
// object {"color": [1, 0, 0], "texture": "sprites/Bg", "shader": "Unlit"}
// that makes a material of its own.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/assets/fields.h"
#include "engine/math/math.h"
#include "engine/scene/world.h"

namespace engine {

struct Material {
  std::string name;
  Color color;
  std::optional<std::string> texture;  // asset path of the main texture
  std::string shader = "Standard";

  void fields(Fields& f);
};

// The world's shared materials by asset path, each loaded once from
// <asset root>/<path>.json when that file exists (else a white material named
// after the path's last part).
class Materials : public Service {
 public:
  explicit Materials(World& world) : world_(world) {}

  // The same pointer for the same path for the whole run.
  std::shared_ptr<Material> get(const std::string& path);
  // Makes `material` the shared one under `path`, replacing any other.
  void add(const std::string& path, std::shared_ptr<Material> material);
  // The path a shared material is known by; empty for a material of its own.
  std::string pathOf(const Material* material) const;

 private:
  std::shared_ptr<Material> load(const std::string& path);

  World& world_;
  std::map<std::string, std::shared_ptr<Material>> byPath_;
  std::map<const Material*, std::string> paths_;
};

// Material fields: shared by path, inline otherwise (see the top of this file).
// Reading a path uses the current world's Materials.
template <>
struct FieldCodec<std::shared_ptr<Material>> {
  static void read(const Json& j, std::shared_ptr<Material>& v, Fields& f, const std::string& p);
  static void write(Json& j, const std::shared_ptr<Material>& v, Fields& f);
};

// A material of its own is plain values: copied as they are, with what its
// fields() would change on the way (an empty texture path is no texture).
// A scene's copy takes hundreds of them, so not through a field tape each.
template <>
struct FieldCopy<Material> {
  static void copy(const void* from, void* to, Fields& f);
};

// A shared material stays shared (the copy takes its world's material of the
// same path); a material of its own is copied.
template <>
struct FieldCopy<std::shared_ptr<Material>> {
  static void copy(const void* from, void* to, Fields& f);
};

}  // namespace engine
