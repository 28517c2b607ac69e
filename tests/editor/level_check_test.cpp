// Save-time checking, the way `verify` checks the shipped levels, and
// `play/run --file` with good and bad level files.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sys/wait.h>

#include "editor/editor_session.h"
#include "support/shell_run.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
// Saves edited copies of shipped levels through an editor session and reads the check's verdict
// from the report, then runs the built tool on level files and reads its exit status and output.
// `sessionFor` pairs a shipped level with its stored solution and a new output path; the tests
// then change the level or the solution before saving. `runTool` starts the tool from a shell
// line, so paths go through `quoted` first. What the tests write lands in a temporary folder.
const fs::path kAssets = DRAWGUARD_ASSET_DIR;

// The result is filled by position: the editor, the output path, the solution, then a flag. The
// solution can be emptied later to stand for a level that has none yet.
editor::EditorSession sessionFor(const std::string& level, const fs::path& out) {
  return {editor::LevelEditor(editor::LevelDocument::load(kAssets / "Level" / (level + ".json")),
                              editor::Palette::fromAssets(kAssets)),
          out, engine::loadStrokeFile(kAssets / "solutions" / (level + ".json")), false};
}

TEST(LevelCheckTest, AWinnableLevelPassesAndItsSolutionIsSavedBesideIt) {
  testing_support::TempDir dir;
  auto session = sessionFor("Level 1", dir.path() / "roof.json");
  std::string report;
  ASSERT_TRUE(session.save(report)) << report;
  EXPECT_NE(report.find("check passed"), std::string::npos) << report;
  // The solution's name comes from the output path: roof.json gives roof.solution.json in the same
  // folder.
  EXPECT_TRUE(fs::exists(dir.path() / "roof.solution.json"));
  EXPECT_FALSE(session.editor.dirty());
}

TEST(LevelCheckTest, SavingSaysWhatFailed) {
  testing_support::TempDir dir;
  // The roof's posts gone: the solution no longer holds the rock off.
  auto session = sessionFor("Level 1", dir.path() / "no posts.json");
  for (int i = 0; i < 2; ++i) {
    // The two posts stand mirrored: i = 0 picks at x = -1.6 and i = 1 at -1.6 + 3.2 = 1.6, both at
    // y = -1.7.
    session.editor.select(session.editor.pick({-1.6f + 3.2f * static_cast<float>(i), -1.7f}));
    ASSERT_TRUE(session.editor.selected());
    session.editor.remove();
  }
  std::string report;
  // A failed check does not fail the save: the result is still true, and only the report tells
  // that the level cannot be won this way.
  ASSERT_TRUE(session.save(report));
  EXPECT_NE(report.find("check failed: its solution does not win (lose"), std::string::npos) << report;

  // Nothing threatens the character (the rock gone) and there is no solution yet.
  auto calm = sessionFor("Level 1", dir.path() / "calm.json");
  calm.solution.reset();
  calm.editor.select(calm.editor.pick({0, 4.5f}));
  // The hazard flag shows that the pick hit the rock and not scenery; removing another piece would
  // leave the threat in place.
  ASSERT_TRUE(calm.editor.selected() && calm.editor.selected()->hazard);
  calm.editor.remove();
  ASSERT_TRUE(calm.save(report));
  EXPECT_NE(report.find("it has no solution"), std::string::npos) << report;
  EXPECT_NE(report.find("drawguard solve --file '" + (dir.path() / "calm.json").string() + "' --out"),
            std::string::npos) << report;
  EXPECT_NE(report.find("a stroke far from everything does not lose (win"), std::string::npos) << report;
}

using Outcome = testing_support::ShellRun;

// `env` is the text of an `env` command, where -u drops a variable and NAME=value sets one.
Outcome runTool(const std::string& args, const std::string& env = "") {
  return testing_support::runGame(args, true, env);
}

// Quotes keep a name with a space, such as Level 4.json, as one shell argument. The path itself
// must hold no single quote.
std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

TEST(LevelFileCommandTest, RunAndPlayAGoodFileFromAnywhere) {
  testing_support::TempDir dir;
  fs::copy_file(kAssets / "Level" / "Level 4.json", dir.path() / "lion.json");
  const std::string stroke = quoted(kAssets / "solutions" / "Level 4.json");
  Outcome won = runTool("run --file " + quoted(dir.path() / "lion.json") + " --stroke " + stroke);
  EXPECT_EQ(won.status, 0) << won.out;
  EXPECT_NE(won.out.find("result: win file=" + (dir.path() / "lion.json").string()), std::string::npos) << won.out;

  // Without a display `play` runs it headless; the player's data folder is
  // not touched: a player-made level keeps no progress keys of the shipped levels.
  const fs::path home = dir.path() / "home";
  Outcome played = runTool("play --file " + quoted(dir.path() / "lion.json"),
                           "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 XDG_DATA_HOME=" + quoted(home));
  EXPECT_EQ(played.status, 0) << played.out;
  EXPECT_NE(played.out.find("result: none file="), std::string::npos) << played.out;  // nothing drawn
  EXPECT_FALSE(fs::exists(home / "drawguard")) << played.out;
}

TEST(LevelFileCommandTest, ABadFileIsRefusedWithItsPathAndFault) {
  testing_support::TempDir dir;
  dir.write("broken.json", "{\"name\": \"x\",");
  dir.write("nolevel.json", R"({"name": "x", "children": []})");
  // This one is valid JSON and has its Level component, so only the unknown prefab is left to
  // refuse.
  dir.write("unknown.json", R"({"name": "x", "components": [{"type": "Level", "timeSurviveToWin": 3}],
    "children": [{"name": "Obstacles", "children": [{"prefab": "prefabs/Dragon"}]}]})");
  struct Case {
    std::string file, fault;
  };
  // For broken.json just the path prefix is expected, which leaves the parser free to word the
  // fault.
  const Case cases[] = {
      {"missing.json", "missing.json: cannot be read"},
      {"broken.json", "broken.json: "},
      {"nolevel.json", "nolevel.json: the root object has no Level component"},
      {"unknown.json", "prefabs/Dragon"},
  };
  for (const auto& c : cases)
    for (const char* command : {"run", "play"}) {
      Outcome o = runTool(std::string(command) + " --file " + quoted(dir.path() / c.file),
                          "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11");
      // Both commands must give status 2 for a refused file, unlike the 0 of an attempt that ran,
      // even one with no result.
      EXPECT_EQ(o.status, 2) << command << " " << c.file << "\n" << o.out;
      EXPECT_NE(o.out.find(c.fault), std::string::npos) << command << " " << c.file << "\n" << o.out;
    }
}

}  // namespace
