#pragma once
// A level file as the editor holds it: the JSON of the shipped format, kept in
// its own key order so that loading and saving a level changes nothing in it.
// Pieces are the level root's children (scenery) and the children of its
// "Obstacles" object (hazards); the "Obstacles" object itself is no piece.
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math/math.h"

namespace editor {

using DocJson = nlohmann::ordered_json;

struct PieceId {
  bool hazard = false;
  size_t index = 0;
  bool operator==(const PieceId&) const = default;
};

class LevelDocument {
 public:
  // A level with no pieces, surviving `seconds`.
  static LevelDocument empty(const std::string& name, float seconds = 5);
  // Throw engine::AssetError naming `label` (or the path) and the fault.
  static LevelDocument parse(const std::string& text, const std::string& label);
  static LevelDocument load(const std::filesystem::path& path);

  // The shipped format: one-space indents, a newline at the end.
  std::string text() const;
  // Writes text() through a temporary file; false with the reason in `error`.
  bool save(const std::filesystem::path& path, std::string& error) const;

  const DocJson& json() const { return doc_; }
  std::string name() const;

  float surviveSeconds() const;
  void setSurviveSeconds(float seconds);

  std::vector<PieceId> pieces() const;
  DocJson& piece(PieceId id);
  const DocJson& piece(PieceId id) const;
  // Appends a copy of `piece`, renamed when its name is taken, and returns it.
  PieceId add(DocJson piece, bool hazard);
  void remove(PieceId id);
  // The piece's name, or its prefab's file name for an unnamed prefab.
  std::string label(PieceId id) const;
  bool hasPrefab(PieceId id) const { return piece(id).contains("prefab"); }

  engine::Vec3 position(PieceId id) const;
  void setPosition(PieceId id, engine::Vec3 p);
  float angle(PieceId id) const;  // degrees about z, the play plane's turn
  void setAngle(PieceId id, float degrees);
  engine::Vec3 scale(PieceId id) const;  // 1, 1, 1 when the file has none
  void setScale(PieceId id, engine::Vec3 s);

  bool operator==(const LevelDocument& other) const { return doc_ == other.doc_; }

 private:
  explicit LevelDocument(DocJson doc) : doc_(std::move(doc)) {}
  DocJson& list(bool hazard);
  const DocJson* listOrNull(bool hazard) const;
  size_t obstaclesIndex() const;  // index of "Obstacles" among the root's children; npos without one

  DocJson doc_;
};

}  // namespace editor
