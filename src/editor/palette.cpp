/*
 * Scans the shipped levels once and turns what they contain into placeable items. Hazards give one
 * item per prefab path, in the order first met; scenery is grouped by sceneryKind(), with one
 * template per kind, and listed after the hazards. The prefab files are then read for the numbers
 * a level may tune. fieldsOf() lays a piece's overrides over those defaults, and setField() writes
 * only fields that fieldsOf() reports.
 */
#include "editor/palette.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>

#include "engine/assets/fields.h"

namespace editor {

namespace fs = std::filesystem;

namespace {

// The fields a designer tunes per level; the rest of a prefab is its make-up.
const std::set<std::string>& designerFieldNames() {
  // Keys are matched exactly, case included, which is why both "speed" and "Speed" are listed.
  static const std::set<std::string> names{"speed", "Speed", "bulletSpeed", "timerToSpawn", "force", "seconds"};
  return names;
}

std::optional<DocJson> readJson(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  // With exceptions turned off, malformed JSON comes back as a discarded value, so the callers can
  // pass over a bad file and carry on.
  DocJson j = DocJson::parse(in, nullptr, false);
  if (j.is_discarded()) return std::nullopt;
  return j;
}

// Shipped levels in number order.
std::vector<fs::path> shippedLevels(const fs::path& assetRoot) {
  // Sorting by the number puts "Level 2" before "Level 10"; sorting by path would turn them round.
  std::vector<std::pair<int, fs::path>> found;
  std::error_code ec;
  // With the error code, a folder that cannot be opened gives an empty loop instead of an
  // exception, and fromAssets() reports the empty result.
  for (const auto& entry : fs::directory_iterator(assetRoot / "Level", ec)) {
    const std::string stem = entry.path().stem().string();
    if (entry.path().extension() != ".json" || stem.rfind("Level ", 0) != 0) continue;
    const std::string digits = stem.substr(6);
    // Solutions lie beside the levels: "Level 3.solution.json" leaves "3.solution" here and is
    // passed over. Six digits at most keep stoi from overflowing.
    if (digits.empty() || digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
    found.emplace_back(std::stoi(digits), entry.path());
  }
  std::sort(found.begin(), found.end());
  std::vector<fs::path> out;
  for (auto& f : found) out.push_back(f.second);
  return out;
}

bool hasComponent(const DocJson& piece, const std::string& type) {
  if (!piece.contains("components") || !piece["components"].is_array()) return false;
  return std::any_of(piece["components"].begin(), piece["components"].end(),
                     [&](const DocJson& c) { return c.is_object() && c.value("type", "") == type; });
}

std::string primitiveOf(const DocJson& piece) {
  if (piece.contains("components") && piece["components"].is_array())
    for (const auto& c : piece["components"])
      if (c.is_object() && c.value("type", "") == "MeshFilter") return c.value("primitive", "");
  return "";
}

// "Block", "Themed block", "Backdrop sphere": what kind of scenery a piece is.
std::string sceneryKind(const DocJson& piece) {
  std::string shape = primitiveOf(piece);
  // Without a primitive shape there is no kind, and fromAssets() skips the piece.
  if (shape.empty()) return "";
  // tolower is undefined for negative values, hence the unsigned char parameter.
  std::transform(shape.begin(), shape.end(), shape.begin(), [](unsigned char c) { return std::tolower(c); });
  const bool solid = hasComponent(piece, "BoxCollider") || hasComponent(piece, "SphereCollider");
  if (!solid) return "Backdrop " + shape;
  // Only a solid cube is called a block. A "Cube" with a collider gives "Block", or "Themed block"
  // if it also has SetupMaterials; without a collider it is "Backdrop cube".
  const std::string name = shape == "cube" ? "block" : shape;
  if (hasComponent(piece, "SetupMaterials")) return "Themed " + name;
  std::string label = name;
  label[0] = static_cast<char>(std::toupper(label[0]));
  return label;
}

}  // namespace

Palette Palette::fromAssets(const fs::path& assetRoot) {
  Palette palette;
  std::vector<PaletteItem> scenery;
  std::set<std::string> seen;
  const auto levels = shippedLevels(assetRoot);
  for (const auto& file : levels) {
    auto doc = readJson(file);
    if (!doc || !doc->contains("children") || !(*doc)["children"].is_array()) continue;
    for (const auto& child : (*doc)["children"]) {
      if (!child.is_object()) continue;
      if (child.value("name", "") == "Obstacles") {
        if (!child.contains("children") || !child["children"].is_array()) continue;
        for (const auto& hazard : child["children"]) {
          if (!hazard.is_object() || !hazard.contains("prefab") || !hazard["prefab"].is_string()) continue;
          const std::string path = hazard["prefab"].get<std::string>();
          // The first use of a prefab wins, so its rotation in that level becomes the one new
          // copies start with.
          if (!seen.insert(path).second) continue;
          // Built from the path alone, so the overrides of the level it was found in do not follow
          // into new copies.
          PaletteItem item{fs::path(path).filename().string(), true, {{"prefab", path}, {"position", {0, 0, 0}}}};
          if (hazard.contains("rotation")) item.piece["rotation"] = hazard["rotation"];
          palette.items_.push_back(std::move(item));
        }
        continue;
      }
      const std::string kind = sceneryKind(child);
      if (kind.empty()) continue;
      // The piece of a kind nearest a unit square is its template: easier to
      // place than a whole ground or a star.
      auto misfit = [](const DocJson& p) {
        const DocJson& s = p.contains("scale") ? p["scale"] : DocJson::array({1, 1, 1});
        const double area = s.is_array() && s.size() == 3 && s[0].is_number() && s[1].is_number()
                                ? std::fabs(s[0].get<double>() * s[1].get<double>()) : 1.0;
        // The logarithm treats too large and too small alike: areas 4 and 0.25 both give about
        // 1.39, and a unit square gives 0. The floor of 1e-6 keeps a flat piece from yielding
        // infinity.
        return std::fabs(std::log(std::max(area, 1e-6)));
      };
      auto known = std::find_if(scenery.begin(), scenery.end(), [&](const PaletteItem& i) { return i.label == kind; });
      // On a tie the template found first stays, so level order decides between equal fits.
      if (known != scenery.end() && misfit(known->piece) <= misfit(child)) continue;
      DocJson piece = child;
      // The kind becomes the name, so placed copies are called "Block", "Block 2" and so on by
      // LevelDocument::add().
      piece["name"] = kind;
      piece.erase("rotation");
      // Only the depth is kept: place() reads z from the template, so a backdrop piece lands as
      // far behind the plane as its model.
      if (piece.contains("position") && piece["position"].is_array() && piece["position"].size() == 3)
        piece["position"] = {0, 0, piece["position"][2]};
      if (known != scenery.end())
        known->piece = std::move(piece);
      else
        scenery.push_back({kind, false, std::move(piece)});
    }
  }
  if (levels.empty()) throw engine::AssetError((assetRoot / "Level").string(), "no shipped levels to take the palette from");
  for (auto& item : scenery) palette.items_.push_back(std::move(item));

  for (const auto& item : palette.items_) {
    if (!item.hazard) continue;
    const std::string path = item.piece["prefab"].get<std::string>();
    // A prefab that cannot be read still gets an entry, an empty one, and its hazard can be placed
    // but has no fields to tune.
    auto prefab = readJson(assetRoot / (path + ".json"));
    std::vector<DesignerField> fields;
    if (prefab && prefab->contains("components") && (*prefab)["components"].is_array())
      for (const auto& c : (*prefab)["components"]) {
        if (!c.is_object()) continue;
        for (const auto& [key, value] : c.items())
          if (value.is_number() && designerFieldNames().count(key))
            fields.push_back({c.value("type", ""), key, value.get<double>()});
      }
    palette.prefabFields_[path] = std::move(fields);
  }
  return palette;
}

// Labels are file names, so two prefabs in different folders can share one; the first in item
// order is returned.
const PaletteItem* Palette::find(const std::string& label) const {
  for (const auto& item : items_)
    if (item.label == label) return &item;
  return nullptr;
}

// Starts from the prefab's defaults and replaces those the piece overrides with a number, looked
// up at a path such as "/override/EnemyBee/speed". Scenery and unknown prefabs give an empty list.
std::vector<DesignerField> Palette::fieldsOf(const DocJson& piece) const {
  if (!piece.contains("prefab") || !piece["prefab"].is_string()) return {};
  auto it = prefabFields_.find(piece["prefab"].get<std::string>());
  if (it == prefabFields_.end()) return {};
  std::vector<DesignerField> out = it->second;
  for (auto& f : out) {
    const DocJson::json_pointer at("/override/" + f.component + "/" + f.field);
    if (piece.contains(at) && piece[at].is_number()) f.value = piece[at].get<double>();
  }
  return out;
}

bool Palette::setField(DocJson& piece, const std::string& component, const std::string& field, double value) const {
  const auto fields = fieldsOf(piece);
  const bool known = std::any_of(fields.begin(), fields.end(), [&](const DesignerField& f) {
    return f.component == component && f.field == field;
  });
  if (!known) return false;
  // Three decimals are kept, and whole results are stored as integers: 1.23456 is written as 1.235
  // and 2.0004 as 2. The [] chain below creates the override and component objects when the piece
  // has none yet.
  const double rounded = std::round(value * 1000) / 1000;
  if (rounded == std::floor(rounded))
    piece["override"][component][field] = static_cast<long long>(rounded);
  else
    piece["override"][component][field] = rounded;
  return true;
}

}  // namespace editor
