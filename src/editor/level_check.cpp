/*
 * Plays a level file with its solution stroke and then with a far stroke, and gathers the verdicts
 * in one LevelCheck. Both runs go through play(), which gives each a data folder of its own. Every
 * expectation that is not met adds a sentence to faults, and that list alone decides passed(). A
 * run that reports it is not ok ends the check early, with the remaining flags still false.
 */
#include "editor/level_check.h"

#include <random>

#include <fmt/format.h>

#include "harness/attempt_runner.h"

namespace editor {

namespace fs = std::filesystem;

namespace {

AttemptReport play(const fs::path& levelFile, const engine::StrokeFile& stroke, double maxSeconds) {
  std::random_device rd;
  // The random suffix keeps two checks running at once from sharing a folder.
  const fs::path dataDir = fs::temp_directory_path() / fmt::format("drawguard-check-{:x}{:x}", rd(), rd());
  fs::create_directories(dataDir);
  AttemptSetup setup;
  setup.levelFile = levelFile;
  setup.dataDir = dataDir;
  setup.scratchDataDir = true;
  setup.maxSeconds = maxSeconds;
  setup.stroke = stroke;
  AttemptReport report = runAttempt(setup);
  // The error code form does not throw, so a folder that cannot be removed never costs the caller
  // the finished report.
  std::error_code ec;
  fs::remove_all(dataDir, ec);
  return report;
}

}  // namespace

fs::path solutionPathFor(const fs::path& levelFile) {
  // stem() drops only the last extension: "Level 3.json" becomes "Level 3.solution.json".
  return levelFile.parent_path() / (levelFile.stem().string() + ".solution.json");
}

std::string solveCommandFor(const fs::path& levelFile) {
  // The quotes keep a path with spaces, such as "Level 3.json", one argument in the shell.
  return fmt::format("drawguard solve --file '{}' --out '{}'", levelFile.string(), solutionPathFor(levelFile).string());
}

LevelCheck checkLevel(const fs::path& levelFile, const std::optional<engine::StrokeFile>& solution, double maxSeconds) {
  LevelCheck check;
  const std::string what = "file=" + levelFile.string();
  check.hasSolution = solution.has_value();
  if (solution) {
    AttemptReport r = play(levelFile, *solution, maxSeconds);
    check.solutionLine = r.line(what);
    if (!r.ok()) {
      for (const auto& e : r.assetErrors) check.faults.push_back("the level cannot be played: " + e);
      return check;
    }
    check.solutionWins = r.result == AttemptResult::Win;
    if (!check.solutionWins)
      check.faults.push_back(fmt::format("its solution does not win ({}, cause {})", AttemptOutcome::name(r.result),
                                         r.cause));
  } else {
    // A missing solution is a fault but does not stop the check: the far stroke is still played,
    // so the designer sees both faults at once.
    check.faults.push_back("it has no solution: draw one in test play and keep it with F5, or find one with `" +
                           solveCommandFor(levelFile) + "`");
  }
  AttemptReport far = play(levelFile, farStroke(), maxSeconds);
  check.farLine = far.line(what);
  if (!far.ok()) {
    for (const auto& e : far.assetErrors) check.faults.push_back("the level cannot be played: " + e);
    return check;
  }
  check.farStrokeLoses = far.result == AttemptResult::Lose;
  if (!check.farStrokeLoses)
    check.faults.push_back(fmt::format("a stroke far from everything does not lose ({}, cause {}): nothing threatens "
                                       "the character",
                                       AttemptOutcome::name(far.result), far.cause));
  return check;
}

}  // namespace editor
