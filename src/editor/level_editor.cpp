/*
 * Carries out the designer's edits on the document and keeps whole-document snapshots for undo and
 * redo. An edit calls remember() before it touches anything, and one that turns out to change
 * nothing takes that snapshot off again. Pointer positions lie on the play plane while the
 * document stores true positions, so depthScale() converts between them. A drag runs through
 * beginDrag(), dragTo() and endDrag(), with its one snapshot taken at the start.
 */
#include "editor/level_editor.h"

#include <cmath>

#include "editor/themes.h"

namespace editor {

LevelEditor::LevelEditor(LevelDocument doc, Palette palette)
    : doc_(std::move(doc)), palette_(std::move(palette)), saved_(doc_.json()) {}

// Must run before the edit, or undo would restore the changed state. The redo steps go because
// they continue from a state the new edit leaves behind.
void LevelEditor::remember() {
  undo_.push_back({doc_.json(), selected_});
  redo_.clear();
}

bool LevelEditor::undo() {
  if (undo_.empty()) return false;
  // The current state goes to the other stack before it is overwritten, so redo() can bring it
  // back. The selection travels with the document because a PieceId fits only the lists it was
  // taken from.
  redo_.push_back({doc_.json(), selected_});
  doc_ = LevelDocument::parse(undo_.back().doc.dump(), doc_.name());
  selected_ = undo_.back().selected;
  undo_.pop_back();
  return true;
}

bool LevelEditor::redo() {
  if (redo_.empty()) return false;
  undo_.push_back({doc_.json(), selected_});
  doc_ = LevelDocument::parse(redo_.back().doc.dump(), doc_.name());
  selected_ = redo_.back().selected;
  redo_.pop_back();
  return true;
}

float LevelEditor::snapped(float v) const {
  if (!snap || grid <= 0) return v;
  return std::round(v / grid) * grid;
}

float LevelEditor::depthScale(PieceId id) const {
  const float z = doc_.position(id).z;
  // With the camera 11 in front, a piece at z = 11 shows at 11 / 22 = half size. The clamp at z =
  // -9.9 keeps the divisor at 1.1 or more for pieces near or behind the camera.
  return kCameraDistance / (kCameraDistance + std::max(z, -kCameraDistance * 0.9f));
}

engine::Vec2 LevelEditor::shownAt(PieceId id) const {
  const engine::Vec3 p = doc_.position(id);
  const float k = depthScale(id);
  // Shrinks towards the camera's axis at x = 0, y = 1: a piece at (4, 5, 11) shows at (2, 3).
  return {p.x * k, kCameraHeight + (p.y - kCameraHeight) * k};
}

engine::Vec2 LevelEditor::shownSize(PieceId id) const {
  // A prefab's make-up is its own: it is grabbed by a unit square (times its scale).
  const engine::Vec3 s = doc_.scale(id);
  return {std::fabs(s.x) * depthScale(id), std::fabs(s.y) * depthScale(id)};
}

PieceId LevelEditor::place(const PaletteItem& item, engine::Vec2 at) {
  remember();
  PieceId id = doc_.add(item.piece, item.hazard);
  const float z = doc_.position(id).z;
  const float k = depthScale(id);
  // The inverse of shownAt(). Snapping comes before the division, so the grid lies on the play
  // plane where the designer sees it: at z = 11, a pointer at x = 2 stores x = 4.
  doc_.setPosition(id, {snapped(at.x) / k, kCameraHeight + (snapped(at.y) - kCameraHeight) / k, z});
  selected_ = id;
  return id;
}

std::optional<PieceId> LevelEditor::pick(engine::Vec2 at) const {
  std::optional<PieceId> best;
  float bestArea = 0;
  for (PieceId id : doc_.pieces()) {
    const engine::Vec2 c = shownAt(id), size = shownSize(id);
    // Into the piece's own turned frame.
    const float a = -doc_.angle(id) * 3.14159265f / 180.0f;
    const engine::Vec2 d = at - c;
    const engine::Vec2 local{d.x * std::cos(a) - d.y * std::sin(a), d.x * std::sin(a) + d.y * std::cos(a)};
    // Half sizes have a floor of 0.15, so a piece 0.1 wide can still be grabbed.
    const float hx = std::max(size.x / 2, 0.15f), hy = std::max(size.y / 2, 0.15f);
    if (std::fabs(local.x) > hx || std::fabs(local.y) > hy) continue;
    // Zero ranks a hazard ahead of any scenery, whose area is at least 0.15 * 0.15 = 0.0225.
    const float area = hx * hy * (id.hazard ? 0.0f : 1.0f);  // hazards sit in front of scenery
    if (!best || area < bestArea) {
      best = id;
      bestArea = area;
    }
  }
  return best;
}

void LevelEditor::beginDrag(engine::Vec2 at) {
  if (!selected_) return;
  remember();
  // Keeping the offset stops the piece from jumping so that its centre sits under the pointer.
  drag_ = Drag{shownAt(*selected_) - at};
}

void LevelEditor::dragTo(engine::Vec2 at) {
  if (!drag_ || !selected_) return;
  const engine::Vec2 target = at + drag_->grabOffset;
  const float k = depthScale(*selected_);
  const float z = doc_.position(*selected_).z;
  doc_.setPosition(*selected_, {snapped(target.x) / k, kCameraHeight + (snapped(target.y) - kCameraHeight) / k, z});
}

void LevelEditor::endDrag() {
  // A click that moved nothing leaves no undo step behind.
  if (drag_ && !undo_.empty() && undo_.back().doc == doc_.json()) undo_.pop_back();
  drag_.reset();
}

// Steps the stored position without snapping, so a piece placed off the grid keeps its offset from
// it.
void LevelEditor::nudge(engine::Vec2 by) {
  if (!selected_) return;
  remember();
  const engine::Vec3 p = doc_.position(*selected_);
  doc_.setPosition(*selected_, {p.x + by.x, p.y + by.y, p.z});
}

void LevelEditor::rotate(float degrees) {
  if (!selected_) return;
  remember();
  doc_.setAngle(*selected_, doc_.angle(*selected_) + degrees);
}

void LevelEditor::scaleBy(float factor) {
  if (!selected_ || factor <= 0) return;
  remember();
  const engine::Vec3 s = doc_.scale(*selected_);
  // The depth of a block keeps its size: scaling is on the play plane.
  doc_.setScale(*selected_, {s.x * factor, s.y * factor, s.z});
}

void LevelEditor::remove() {
  if (!selected_) return;
  remember();
  doc_.remove(*selected_);
  // The id would now name the piece that moved into the gap, or none at all.
  selected_.reset();
}

void LevelEditor::setSurviveSeconds(float seconds) {
  if (seconds <= 0) return;
  remember();
  doc_.setSurviveSeconds(seconds);
}

bool LevelEditor::setTheme(const std::string& name) {
  remember();
  // undo_.back() is the snapshot just taken, so choosing the theme the level already has counts as
  // no change and leaves no undo step.
  if (editor::setTheme(doc_, name) && doc_.json() != undo_.back().doc) return true;
  undo_.pop_back();
  return false;
}

bool LevelEditor::setField(const std::string& component, const std::string& field, double value) {
  if (!selected_ || !selected_->hazard) return false;
  remember();
  // The palette refuses a field the prefab does not offer, before writing anything, so dropping
  // the snapshot is enough.
  if (palette_.setField(doc_.piece(*selected_), component, field, value)) return true;
  undo_.pop_back();
  return false;
}

}  // namespace editor
