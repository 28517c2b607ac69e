#pragma once
// Finds a stroke that wins a level without its stored solution: the
// cross-entropy method over the four control points of a drawn stroke, with
// restarts from the family of plausible strokes. An attempt that loses scores
// by how long the character survived after the release; a win scores by
// whether it also wins on the other screens and by how many of its copies
// shifted a few pixels also win, so robust wins are preferred. Candidates are
// drawn on the design screen and judged as the world-unit stroke file that is
// written. They depend only on the seed: the same seed gives the same search
// whatever the number of jobs, up to where the budget cuts it.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/stroke_file.h"
#include "harness/checked_screens.h"
#include "leveltools/attempt_judge.h"

namespace leveltools {

struct SearchProgress {
  int attempts = 0;
  double bestSurvival = 0;  // game seconds after the release, of the best attempt so far
  double elapsed = 0;       // wall seconds
  bool won = false;
};

struct SearchSettings {
  int level = 1;
  std::filesystem::path levelFile;  // set: search this level file instead of `level`
  std::filesystem::path assetRoot;  // must be set
  double budgetSeconds = 60;        // wall time; no new batch starts after it
  uint64_t seed = 1;
  bool untilRobust = true;          // false: stop at the first win
  std::function<void(const SearchProgress&)> onProgress;
};

struct SearchResult {
  bool solved = false;
  bool robust = false;         // every shifted copy wins too, and so does the stroke on every other screen
  bool stopped = false;        // SIGINT / SIGTERM
  int attempts = 0;
  int attemptsToFirstWin = 0;  // 0: no win
  int shiftsWon = 0, shiftsTried = 0;
  std::vector<std::string> screensLost;  // other screens ("1080x2340") where the stroke does not win
  bool screensTried = false;
  double bestSurvival = 0;
  double wallSeconds = 0;
  engine::StrokeFile stroke;   // the best win in world units, when solved
  std::string fault;           // set when the level cannot be played at all
};

// The pixel offsets a robust win must also survive.
inline constexpr float kShiftPixels = 6;

// Candidates are played on the 720x1280 design screen, the first of the
// checked screens; a robust win also wins on the others, which frame the level
// and the menu differently.
inline constexpr std::array<ScreenSize, kCheckedScreens.size() - 1> kOtherScreens{{kCheckedScreens[1], kCheckedScreens[2]}};

SearchResult searchWinningStroke(const SearchSettings& settings, AttemptJudge& judge);

}  // namespace leveltools
