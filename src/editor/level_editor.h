#pragma once
// The editor's model: a level document, the selected piece, and every
// operation the window offers (place, select, drag, turn, scale, delete,
// designer fields, theme) with undo and redo. The window only turns keys and
// the mouse into these calls, so tests drive the same code headless.
//
// Positions are on the play plane (z = 0) in world units. A backdrop piece
// stands behind the plane, so it is shown (and picked, and dragged) where
// the game's camera sees it on the plane.
#include <optional>
#include <string>
#include <vector>

#include "editor/level_document.h"
#include "editor/palette.h"

namespace editor {

class LevelEditor {
 public:
  // The game camera's distance in front of the play plane.
  static constexpr float kCameraDistance = 11;
  static constexpr float kCameraHeight = 1;

  LevelEditor(LevelDocument doc, Palette palette);

  const LevelDocument& document() const { return doc_; }
  const Palette& palette() const { return palette_; }
  std::optional<PieceId> selected() const { return selected_; }
  bool dirty() const { return doc_.json() != saved_; }
  void markSaved() { saved_ = doc_.json(); }

  // Grid snapping of placed and dragged pieces (world units; 0 = off).
  float grid = 0.1f;
  bool snap = true;

  // Places a copy of the item with its centre at `at`, selected.
  PieceId place(const PaletteItem& item, engine::Vec2 at);
  // The piece under `at` (hazards first, then the smallest), or none.
  std::optional<PieceId> pick(engine::Vec2 at) const;
  void select(std::optional<PieceId> id) { selected_ = id; }

  // A drag is one undo step however many moves it takes.
  void beginDrag(engine::Vec2 at);
  void dragTo(engine::Vec2 at);
  void endDrag();
  bool dragging() const { return drag_.has_value(); }
  // Moves the selection by a step at once (arrow keys).
  void nudge(engine::Vec2 by);

  void rotate(float degrees);
  void scaleBy(float factor);
  void remove();
  void setSurviveSeconds(float seconds);
  bool setTheme(const std::string& name);
  bool setField(const std::string& component, const std::string& field, double value);

  bool undo();
  bool redo();
  bool canUndo() const { return !undo_.empty(); }
  bool canRedo() const { return !redo_.empty(); }

  // Where a piece shows on the play plane, and its size there.
  engine::Vec2 shownAt(PieceId id) const;
  engine::Vec2 shownSize(PieceId id) const;

  float snapped(float v) const;

 private:
  struct Snapshot {
    DocJson doc;
    std::optional<PieceId> selected;
  };
  void remember();  // before a change: the state to go back to
  float depthScale(PieceId id) const;  // plane units per true unit at the piece's depth

  LevelDocument doc_;
  Palette palette_;
  DocJson saved_;
  std::optional<PieceId> selected_;
  std::vector<Snapshot> undo_, redo_;
  struct Drag {
    engine::Vec2 grabOffset;  // from the pointer to the piece's shown centre
  };
  std::optional<Drag> drag_;
};

}  // namespace editor
