#pragma once
// The measured difficulty of levels: the share of strokes from the family
// of plausible strokes that win, and the search's attempts to a first win.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "leveltools/attempt_judge.h"
#include "leveltools/win_share.h"

namespace leveltools {

struct LevelRating {
  int level = 0;
  std::vector<std::string> hazards;
  WinShare wins;
  int unstarted = 0;                      // family strokes that never started the attempt
  std::optional<int> attemptsToSolve;     // empty: no win within the search budget
  int searchAttempts = 0;
};

struct RatingSettings {
  std::vector<int> levels;
  std::filesystem::path assetRoot;  // must be set
  int samples = 200;
  uint64_t seed = 1;
  double searchBudgetSeconds = 30;  // per level
  std::function<void(const std::string&)> onProgress;
};

// Throws engine::AssetError for a level that cannot be read, and
// std::runtime_error when an attempt could not be played (with its fault).
// Stops early (with fewer rows) when the judge is asked to stop.
std::vector<LevelRating> rateLevels(const RatingSettings& settings, AttemptJudge& judge);

std::string ratingTable(const std::vector<LevelRating>& rows);
std::string ratingJson(const std::vector<LevelRating>& rows);

}  // namespace leveltools
