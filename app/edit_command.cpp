/*
 * Prepares an editing session and hands it to the editor window. The arguments are checked first,
 * then the level comes from one of three sources: a shipped level, a given file, or a new empty
 * document. That choice also settles where Save writes and where a stored solution is looked for.
 * Files are loaded before the window opens, so a bad one is reported without a window appearing.
 */
#include "edit_command.h"

#include <cstdio>
#include <filesystem>

#include <fmt/format.h>

#include "editor/editor_view.h"
#include "engine/assets/fields.h"
#include "engine/platform/window/sdl_window.h"
#include "engine/scene/world.h"
#include "command_support.h"
#include "run_command.h"

namespace fs = std::filesystem;

namespace {

// Builds a World just to ask it for its folder, so that the rule for an empty setting stays in one
// place and the editor agrees with the game.
fs::path defaultDataDir(const std::string& given) {
  engine::WorldConfig config;
  config.dataDir = given;
  return engine::World(config).dataDir();
}

// "Custom 1", "Custom 2", ...: the first name with no file in `folder`.
std::string freshName(const fs::path& folder) {
  // Gaps are filled: with Custom 1 and Custom 3 on disk the result is "Custom 2". Nothing is
  // reserved, since the file appears only on saving.
  for (int n = 1;; ++n) {
    const std::string name = fmt::format("Custom {}", n);
    if (!fs::exists(folder / (name + ".json"))) return name;
  }
}

}  // namespace

int editCommand(const EditOptions& options) {
  // 0 means that no level was asked for, so only negative numbers are refused.
  if (options.level < 0) return usageFault("edit", fmt::format("--level must be 1 or more (got {})", options.level));
  if (options.level > 0 && !options.levelFile.empty()) return usageFault("edit", "--level and --file cannot go together");
  int width = 0, height = 0;
  if (!parseScreenSize(options.size, width, height))
    return usageFault("edit", fmt::format("--size must look like 960x960 (got \"{}\")", options.size));

  if (!options.dataDir.empty())
    if (auto problem = dataDirProblem(options.dataDir)) return usageFault("edit", *problem);

  const fs::path assets = DRAWGUARD_ASSET_DIR;
  const fs::path dataDir = defaultDataDir(options.dataDir);
  std::optional<editor::Palette> palette;
  std::optional<editor::LevelDocument> doc;
  std::optional<engine::StrokeFile> solution;
  fs::path out = options.out;
  try {
    palette = editor::Palette::fromAssets(assets);
    fs::path solutionFile;
    if (options.level > 0) {
      const std::string name = fmt::format("Level {}", options.level);
      doc = editor::LevelDocument::load(assets / "Level" / (name + ".json"));
      solutionFile = assets / "solutions" / (name + ".json");
      // A shipped level is read from the assets but saved to the data folder by default, which
      // leaves the shipped file unchanged.
      if (out.empty()) out = dataDir / "levels" / (name + ".json");
    } else if (!options.levelFile.empty()) {
      const fs::path file = options.levelFile;
      // A file that does not exist yet gives an empty level named after its stem:
      // "maps/Bridge.json" becomes "Bridge".
      doc = fs::exists(file) ? editor::LevelDocument::load(file) : editor::LevelDocument::empty(file.stem().string());
      solutionFile = editor::solutionPathFor(file);
      if (out.empty()) out = file;
    } else {
      const std::string name = freshName(dataDir / "levels");
      doc = editor::LevelDocument::empty(name);
      if (out.empty()) out = dataDir / "levels" / (name + ".json");
    }
    // The path stays empty for a brand-new level, and a level without a solution file is no fault:
    // the session then starts with none.
    if (!solutionFile.empty() && fs::exists(solutionFile)) solution = engine::loadStrokeFile(solutionFile);
  } catch (const engine::AssetError& e) {
    return fileFault(e.what());
  }

  std::string error;
  engine::WindowSettings settings;
  settings.width = width;
  settings.height = height;
  settings.title = "drawguard editor";
  auto window = engine::SdlWindow::open(settings, error);
  if (!window) {
    std::fprintf(stderr, "drawguard: %s, so the editor cannot be shown (it needs a window; Xvfb will do)\n",
                 error.c_str());
    return 1;
  }
  // Each branch above has set doc, and the palette was loaded before them, so both hold a value
  // here. They are moved from, so the code below goes through the session.
  editor::EditorSession session{editor::LevelEditor(std::move(*doc), std::move(*palette)), out, solution, false};
  // A new level starts with ground under the character, so that it can be played at once.
  if (session.editor.document().pieces().empty())
    if (const editor::PaletteItem* block = session.editor.palette().find("Themed block")) {
      // Edits a copy, so the palette's own block keeps its name and scale for later placements.
      editor::PaletteItem ground = *block;
      ground.piece["name"] = "Ground";
      ground.piece["scale"] = {8.4, 1, 2};  // the shipped levels' ground: as wide as the view
      session.editor.place(ground, {0, -3.5f});
      session.editor.select(std::nullopt);
    }
  std::printf("drawguard edit: %s\n%s\n", out.string().c_str(), editor::kEditorHelp);
  // The window loop blocks until the editor closes, so the path and the help are pushed out first,
  // even into a pipe.
  std::fflush(stdout);
  return editor::runEditorWindow(*window, session, dataDir);
}
