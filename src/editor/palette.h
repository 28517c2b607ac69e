#pragma once
// What the editor can place: every hazard prefab and every kind of scenery
// piece the shipped levels use, read from the asset folder (so a new prefab
// in a shipped level shows up by itself), and the designer fields of each
// prefab that a level may change: the hazard's speed or delay.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "editor/level_document.h"

namespace editor {

struct PaletteItem {
  std::string label;  // "Rock", "Block", "Backdrop sphere"
  bool hazard = false;
  DocJson piece;      // placed as a copy, at the pointer
};

// A number a level may set on a prefab through its "override".
struct DesignerField {
  std::string component;  // "EnemyBee"
  std::string field;      // "speed"
  double value = 0;       // the level's value, else the prefab's
};

class Palette {
 public:
  // Throws engine::AssetError when the folder has no readable levels.
  static Palette fromAssets(const std::filesystem::path& assetRoot);

  const std::vector<PaletteItem>& items() const { return items_; }
  const PaletteItem* find(const std::string& label) const;

  std::vector<DesignerField> fieldsOf(const DocJson& piece) const;
  // Writes the value into the piece's override; false when the piece's
  // prefab has no such designer field.
  bool setField(DocJson& piece, const std::string& component, const std::string& field, double value) const;

 private:
  std::vector<PaletteItem> items_;
  std::map<std::string, std::vector<DesignerField>> prefabFields_;  // by prefab path, prefab defaults
};

}  // namespace editor
