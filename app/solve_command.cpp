/*
 * Searches for a winning stroke for one level, given by number or as a file, and writes the stroke
 * found to a stroke file. The options are checked first, then a PoolAttemptJudge and the search
 * settings go to searchWinningStroke, whose result decides the rest. A fault is reported first,
 * then an unsolved search, and the output file is opened only once there is a stroke, so a failed
 * search leaves an older solution as it was.
 */
#include "solve_command.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "command_support.h"
#include "engine/platform/window/stroke_recorder.h"
#include "leveltools/level_facts.h"
#include "leveltools/pool_attempt_judge.h"
#include "leveltools/stroke_search.h"

namespace fs = std::filesystem;

int attemptJobs(int asked) {
  // hardware_concurrency may return 0 when the count is unknown; the clamp makes that 1, and 16
  // processors become 8.
  return asked > 0 ? asked : static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
}

namespace {

// "wins on 720x1280, 1080x2340 and 1440x1920", or where it loses.
std::string screensWon(const leveltools::SearchResult& r) {
  // The search's own screen is counted as won from the start; the loop adds the other screens that
  // are not in the lost list.
  std::vector<std::string> won{"720x1280"};
  if (!r.screensTried) return "played only on 720x1280, the screen it was searched on";
  for (const auto& screen : leveltools::kOtherScreens) {
    if (std::find(r.screensLost.begin(), r.screensLost.end(), screen.name()) == r.screensLost.end())
      won.push_back(screen.name());
  }
  // Joins names as in a sentence: for three, the second gets ", " before it and the last " and ",
  // giving "A, B and C"; two give "A and B".
  auto listed = [](const std::vector<std::string>& names) {
    std::string out;
    for (size_t i = 0; i < names.size(); ++i)
      out += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    return out;
  };
  if (r.screensLost.empty()) return "wins on " + listed(won);
  // A single entry in won is the search's own screen, so the win held on none of the others.
  return (won.size() == 1 ? "wins only on 720x1280, the screen it was searched on" : "wins on " + listed(won)) +
         " (loses on " + listed(r.screensLost) + ")";
}

}  // namespace

int solveCommand(const SolveOptions& options) {
  const fs::path assets = options.assetDir.empty() ? fs::path(DRAWGUARD_ASSET_DIR) : fs::path(options.assetDir);
  if (options.budgetSeconds <= 0) {
    return usageFault("solve",
                      fmt::format("--budget must be a number of seconds above 0 (got {})", options.budgetSeconds));
  }
  if (options.jobs < 0) {
    return usageFault("solve", fmt::format("--jobs must be 1 or more (got {})", options.jobs));
  }
  // Level 0 means that no level was given. A negative level without a file passes this test and
  // the next one, and is refused by the test for an existing level.
  if (options.level > 0 && !options.levelFile.empty())
    return usageFault("solve", "--level and --file cannot go together");
  if (options.level == 0 && options.levelFile.empty())
    return usageFault("solve", "--level N or --file FILE is required");
  if (options.levelFile.empty() &&
      (options.level < 1 || !fs::exists(assets / "Level" / fmt::format("Level {}.json", options.level))))
    return usageFault("solve", fmt::format("no level {} under {}", options.level, (assets / "Level").string()));
  if (!options.levelFile.empty() && !fs::is_regular_file(options.levelFile))
    return fileFault(options.levelFile + ": cannot be read (missing?)");
  // The default name has no folder, so the file lands in the current one: level 7 gives
  // solved-level-7.json, and maps/cave.json gives cave.solution.json.
  const std::string name = options.levelFile.empty() ? fmt::format("solved-level-{}.json", options.level)
                                                     : fs::path(options.levelFile).stem().string() + ".solution.json";
  const fs::path out = options.out.empty() ? fs::path(name) : fs::path(options.out);

  const bool tty = isatty(STDOUT_FILENO);
  leveltools::PoolAttemptJudge judge(attemptJobs(options.jobs), assets);
  leveltools::SearchSettings settings;
  settings.level = options.levelFile.empty() ? options.level : 1;
  settings.levelFile = options.levelFile;
  settings.assetRoot = assets;
  settings.budgetSeconds = options.budgetSeconds;
  settings.seed = options.seed;
  // The progress line rewrites itself with a carriage return, which only suits a terminal; the
  // spaces at its end cover what a longer line before it left behind.
  if (tty) {
    settings.onProgress = [](const leveltools::SearchProgress& p) {
      std::printf("\rattempts %d  best survival %.2f s  elapsed %.1f s%s   ", p.attempts, p.bestSurvival, p.elapsed,
                  p.won ? "  (won)" : "");
      std::fflush(stdout);
    };
  }
  const std::string what = options.levelFile.empty() ? fmt::format("level {}", options.level) : options.levelFile;
  const leveltools::SearchResult r = leveltools::searchWinningStroke(settings, judge);
  if (tty) std::printf("\n");
  if (!r.fault.empty()) {
    return fileFault(fmt::format("{} cannot be played: {}", what, r.fault));
  }
  // A stopped search may already hold a win, so this note goes into both the solved and the
  // unsolved message.
  const std::string stopped = r.stopped ? " (stopped)" : "";
  if (!r.solved) {
    std::printf("%s: not solved%s: %d attempts in %.1f s, best survival %.2f s\n", what.c_str(), stopped.c_str(),
                r.attempts, r.wallSeconds, r.bestSurvival);
    return 1;
  }
  std::ofstream file(out, std::ios::binary);
  file << engine::strokeFileText(r.stroke);
  if (!file) {
    return failure(fmt::format("cannot write {}", out.string()));
  }
  std::printf(
      "%s: solved%s: %d attempts in %.1f s (first win after %d); "
      "%s; %d of %d shifted copies win; %s\n",
      what.c_str(), stopped.c_str(), r.attempts, r.wallSeconds, r.attemptsToFirstWin, r.robust ? "robust" : "fragile",
      r.shiftsWon, r.shiftsTried, screensWon(r).c_str());
  std::printf("stroke written to %s\n", out.string().c_str());
  return 0;
}
