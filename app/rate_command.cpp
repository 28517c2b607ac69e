#include "rate_command.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>

#include <fmt/format.h>

#include "engine/assets/fields.h"
#include "leveltools/difficulty_plot.h"
#include "leveltools/forked_attempt_judge.h"
#include "leveltools/level_facts.h"
#include "leveltools/level_rating.h"
#include "solve_command.h"

namespace fs = std::filesystem;

int rateCommand(const RateOptions& options) {
  const fs::path assets = options.assetDir.empty() ? fs::path(DRAWGUARD_ASSET_DIR) : fs::path(options.assetDir);
  if (options.samples < 1) {
    std::fprintf(stderr, "drawguard: --samples must be 1 or more (got %d)\n", options.samples);
    return 2;
  }
  if (options.searchBudget <= 0) {
    std::fprintf(stderr, "drawguard: --search-budget must be a number of seconds above 0 (got %g)\n",
                 options.searchBudget);
    return 2;
  }
  if (options.jobs < 0) {
    std::fprintf(stderr, "drawguard: --jobs must be 1 or more (got %d)\n", options.jobs);
    return 2;
  }
  leveltools::RatingSettings settings;
  settings.assetRoot = assets;
  settings.samples = options.samples;
  settings.seed = options.seed;
  settings.searchBudgetSeconds = options.searchBudget;
  if (options.level != 0) {
    if (options.level < 1 || !fs::exists(assets / "Level" / fmt::format("Level {}.json", options.level))) {
      std::fprintf(stderr, "drawguard: no level %d under %s\n", options.level, (assets / "Level").string().c_str());
      return 2;
    }
    settings.levels.push_back(options.level);
  } else {
    for (int l = 1; l <= leveltools::shippedLevelCount(assets); ++l) settings.levels.push_back(l);
  }
  if (settings.levels.empty()) {
    std::fprintf(stderr, "drawguard: no levels found under %s\n", (assets / "Level").string().c_str());
    return 2;
  }
  // Progress goes to stderr, so that stdout is only the table (or JSON).
  if (isatty(STDERR_FILENO))
    settings.onProgress = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };

  const auto begun = std::chrono::steady_clock::now();
  leveltools::ForkedAttemptJudge judge(attemptJobs(options.jobs));
  std::vector<leveltools::LevelRating> rows;
  try {
    rows = leveltools::rateLevels(settings, judge);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "drawguard: %s\n", e.what());
    return 2;
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
  std::fputs((options.json ? leveltools::ratingJson(rows) : leveltools::ratingTable(rows)).c_str(), stdout);
  std::fprintf(stderr, "rated %zu of %zu levels with %d strokes each in %.1f s%s\n", rows.size(),
               settings.levels.size(), options.samples, wall, judge.stopRequested() ? " (stopped)" : "");
  if (!options.plot.empty()) {
    std::string error;
    if (!leveltools::writeDifficultyPlot(options.plot, rows, &error)) {
      std::fprintf(stderr, "drawguard: cannot write the plot: %s\n", error.c_str());
      return 2;
    }
  }
  return rows.size() == settings.levels.size() ? 0 : 1;
}
