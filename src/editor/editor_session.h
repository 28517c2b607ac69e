#pragma once
// What an editing session works on beyond the level itself: where it is
// saved, its solution stroke, and the save that checks it.
#include <filesystem>
#include <optional>
#include <string>

#include "editor/level_check.h"
#include "editor/level_editor.h"

namespace editor {

struct EditorSession {
  LevelEditor editor;
  std::filesystem::path out;                  // where Save writes the level
  std::optional<engine::StrokeFile> solution;  // kept beside it on save
  bool solutionChanged = false;               // kept in test play, not saved yet

  // Writes the level (and its solution) and checks it; `report` says what
  // was written and what failed, one line each. False when nothing could be written.
  bool save(std::string& report);
};

}  // namespace editor
