/*
 * Loads, shares, saves and copies materials. Materials keeps two maps, path to material and
 * material to path; the second is how saving and copying tell a shared material from one of its
 * own. Shared ones travel as their path and are looked up again in the current world, the others
 * as plain values. Loading a path gives a usable material even when its file is missing or faulty.
 */
#include "engine/render/material.h"

#include <fstream>

#include "engine/assets/asset_db.h"
#include "engine/assets/bounded_read.h"

namespace engine {

void Material::fields(Fields& f) {
  // The field reader sees a plain string, so no texture is written as an empty one and turned back
  // into nullopt on reading.
  std::string textureText = texture.value_or("");
  f("name", name)("color", color)("shader", shader)("texture", textureText);
  if (f.reading()) texture = textureText.empty() ? std::nullopt : std::optional(textureText);
}

std::shared_ptr<Material> Materials::get(const std::string& path) {
  if (auto it = byPath_.find(path); it != byPath_.end()) return it->second;
  auto material = load(path);
  // A material whose file failed to load is stored as well, so its error is reported once and not
  // at every lookup.
  add(path, material);
  return material;
}

void Materials::add(const std::string& path, std::shared_ptr<Material> material) {
  // The replaced material loses its path, so holders that still have it save it inline from then
  // on.
  if (auto it = byPath_.find(path); it != byPath_.end()) paths_.erase(it->second.get());
  // Must come before the move below, which leaves the parameter null.
  paths_[material.get()] = path;
  byPath_[path] = std::move(material);
}

std::string Materials::pathOf(const Material* material) const {
  auto it = paths_.find(material);
  return it == paths_.end() ? std::string() : it->second;
}

std::shared_ptr<Material> Materials::load(const std::string& path) {
  auto material = std::make_shared<Material>();
  // "materials/Skin" gives "Skin"; without a slash, npos + 1 wraps to 0 and the whole path is the
  // name.
  material->name = path.substr(path.find_last_of('/') + 1);
  if (!AssetDb::safePath(path)) {
    world_.reportAssetError(path + ": material path leaves the asset folder");
    return material;
  }
  const auto file = world_.config().assetRoot / (path + ".json");
  std::string text, why;
  if (!std::filesystem::exists(file)) return material;  // no file: a plain white material
  if (!readBoundedFile(file, text, why)) {
    world_.reportAssetError(file.string() + ": " + why);
    return material;
  }
  // The nesting check runs before the parser sees the text; its failure and a syntax error both
  // end as a discarded value, so one report covers them.
  Json data = jsonNestingError(text).empty() ? Json::parse(text, nullptr, false) : Json(Json::value_t::discarded);
  if (data.is_discarded() || !data.is_object()) {
    world_.reportAssetError(file.string() + ": not a JSON object");
    return material;
  }
  // A material file holds no references; resolving one is a fault of the file.
  struct NoRefs : RefCodec {
    Object* resolve(const Json&, const std::string& p) override { fieldError(p, "materials hold no references"); }
    Json encode(const Object*) override { return nullptr; }
  } refs;
  try {
    // Fields are read into a separate object, so an error halfway through leaves the default
    // material instead of a half-filled one.
    Material loaded;
    loaded.name = material->name;
    Fields reader(Fields::Mode::Read, data, refs, "");
    loaded.fields(reader);
    auto unknown = reader.unknownKeys({});
    if (!unknown.empty()) fieldError("/" + unknown.front(), "unknown field");
    *material = loaded;
  } catch (const AssetError& e) {
    world_.reportAssetError(file.string() + ": " + e.what());
  }
  return material;
}

void FieldCodec<std::shared_ptr<Material>>::read(const Json& j, std::shared_ptr<Material>& v, Fields& f,
                                                 const std::string& p) {
  if (j.is_null()) {
    v = nullptr;
  } else if (j.is_string()) {
    // The codec has no world of its own to ask, so a path can only be read while a world is
    // current.
    World* world = World::current();
    if (!world) fieldError(p, "no world to look the material up in");
    v = world->service<Materials>().get(j.get<std::string>());
  } else if (j.is_object()) {
    auto material = std::make_shared<Material>();
    FieldCodec<Material>::read(j, *material, f, p);
    v = std::move(material);
  } else {
    fieldError(p, "expected a material path or a material object");
  }
}

void FieldCodec<std::shared_ptr<Material>>::write(Json& j, const std::shared_ptr<Material>& v, Fields& f) {
  if (!v) {
    j = nullptr;
    return;
  }
  World* world = World::current();
  // Without a current world the path stays empty and even a shared material is written inline.
  std::string path = world ? world->service<Materials>().pathOf(v.get()) : std::string();
  if (!path.empty()) j = path;
  else FieldCodec<Material>::write(j, *v, f);
}

void FieldCopy<Material>::copy(const void* from, void* to, Fields&) {
  Material& out = *static_cast<Material*>(to);
  out = *static_cast<const Material*>(from);
  // Keeps a copy equal to what writing and reading the fields would have given.
  if (out.texture && out.texture->empty()) out.texture.reset();
}

void FieldCopy<std::shared_ptr<Material>>::copy(const void* from, void* to, Fields& f) {
  const std::shared_ptr<Material>& original = *static_cast<const std::shared_ptr<Material>*>(from);
  auto& out = *static_cast<std::shared_ptr<Material>*>(to);
  if (!original) {
    out = nullptr;
    return;
  }
  // Looked up, not made: a world without the service has no named materials,
  // and a copy leaves its source as it was.
  World* source = f.copySource() ? f.copySource() : World::current();
  const Materials* named = source ? source->findService<Materials>() : nullptr;
  const std::string path = named ? named->pathOf(original.get()) : std::string();
  // The path comes from the source's world but the material from the current one, so a copy into
  // another world does not share a pointer with the first.
  if (!path.empty()) {
    World* world = World::current();
    if (!world) fieldError("", "no world to look the material up in");
    out = world->service<Materials>().get(path);
    return;
  }
  auto copy = std::make_shared<Material>();
  FieldCopy<Material>::copy(original.get(), copy.get(), f);
  out = std::move(copy);
}

}  // namespace engine
