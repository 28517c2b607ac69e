#pragma once
// The editor in a window: the level drawn by the game's camera, a palette
// down the left, the selected piece's fields at the top and one help line at
// the bottom. Keys and the mouse turn into LevelEditor calls; P test-plays
// the level as the game does (F5 there keeps the stroke as its solution,
// Esc comes back), Ctrl+S saves and checks.
#include "editor/editor_session.h"

namespace engine {
class SdlWindow;
}

namespace editor {

// Runs until the window closes or the designer quits. Returns 0.
int runEditorWindow(engine::SdlWindow& window, EditorSession& session, const std::filesystem::path& dataDir);

// The help line shown at the bottom of the window.
extern const char* const kEditorHelp;

}  // namespace editor
