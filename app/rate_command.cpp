/*
 * Rates the chosen levels by having a judge play sample strokes and a search on each, then prints
 * the rows as a table or JSON. The options are checked and copied into one settings object before
 * the judge is created, so a usage fault costs no work. The result alone goes to stdout, with
 * progress and the summary on stderr. A run that stops early still prints the rows it has.
 */
#include "rate_command.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>

#include <fmt/format.h>

#include "command_support.h"
#include "engine/assets/fields.h"
#include "leveltools/difficulty_plot.h"
#include "leveltools/level_facts.h"
#include "leveltools/level_rating.h"
#include "leveltools/pool_attempt_judge.h"
#include "solve_command.h"

namespace fs = std::filesystem;

int rateCommand(const RateOptions& options) {
  const fs::path assets = options.assetDir.empty() ? fs::path(DRAWGUARD_ASSET_DIR) : fs::path(options.assetDir);
  if (options.samples < 1) {
    return usageFault("rate", fmt::format("--samples must be 1 or more (got {})", options.samples));
  }
  if (options.searchBudget <= 0) {
    return usageFault(
        "rate", fmt::format("--search-budget must be a number of seconds above 0 (got {})", options.searchBudget));
  }
  // 0 passes and is left to attemptJobs, which settles the number of jobs.
  if (options.jobs < 0) {
    return usageFault("rate", fmt::format("--jobs must be 1 or more (got {})", options.jobs));
  }
  leveltools::RatingSettings settings;
  settings.assetRoot = assets;
  settings.samples = options.samples;
  settings.seed = options.seed;
  settings.searchBudgetSeconds = options.searchBudget;
  // 0 selects all shipped levels; any other number must have its file in the asset folder.
  if (options.level != 0) {
    if (options.level < 1 || !fs::exists(assets / "Level" / fmt::format("Level {}.json", options.level))) {
      return usageFault("rate", fmt::format("no level {} under {}", options.level, (assets / "Level").string()));
    }
    settings.levels.push_back(options.level);
  } else {
    // Takes the levels as numbered from 1 without gaps: a count of 3 gives 1, 2 and 3. A count of
    // 0 leaves the list empty, which is refused below.
    for (int l = 1; l <= leveltools::shippedLevelCount(assets); ++l) settings.levels.push_back(l);
  }
  if (settings.levels.empty()) {
    return usageFault("rate", fmt::format("no levels found under {}", (assets / "Level").string()));
  }
  // Progress goes to stderr, so that stdout is only the table (or JSON).
  if (isatty(STDERR_FILENO))
    settings.onProgress = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };

  // A steady clock, so a change of the system time cannot distort the duration. It starts before
  // the judge is built, so that setup is included.
  const auto begun = std::chrono::steady_clock::now();
  leveltools::PoolAttemptJudge judge(attemptJobs(options.jobs), assets);
  std::vector<leveltools::LevelRating> rows;
  try {
    rows = leveltools::rateLevels(settings, judge);
  } catch (const std::exception& e) {
    // No table is printed in this case, and the status is 2 whatever the exception was.
    return fileFault(e.what());
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
  std::fputs((options.json ? leveltools::ratingJson(rows) : leveltools::ratingTable(rows)).c_str(), stdout);
  std::fflush(stdout);  // the whole table before the summary, when both go to one pipe
  std::fprintf(stderr, "rated %zu of %zu levels with %d strokes each in %.1f s%s\n", rows.size(),
               settings.levels.size(), options.samples, wall, judge.stopRequested() ? " (stopped)" : "");
  if (!options.plot.empty()) {
    std::string error;
    if (!leveltools::writeDifficultyPlot(options.plot, rows, &error)) {
      // The table is already out by now, so a plot that cannot be written costs only the picture
      // and the status.
      return failure("cannot write the plot: " + error);
    }
  }
  // A partial result counts as a failure: 12 rows for 30 requested levels give 1, even though the
  // table was printed.
  return rows.size() == settings.levels.size() ? 0 : 1;
}
