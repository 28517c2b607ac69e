#pragma once
// The check a level gets when it is saved, the one `verify` gives the
// shipped levels: played from its file as a player would play it, its
// solution must win and a stroke far from everything must lose.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/stroke_file.h"

namespace editor {

struct LevelCheck {
  bool hasSolution = false;
  bool solutionWins = false;
  bool farStrokeLoses = false;
  std::string solutionLine, farLine;  // the run's result lines
  std::vector<std::string> faults;    // what failed, in words for the designer
  bool passed() const { return faults.empty(); }
};

// Plays `levelFile` (twice, or once without a solution) in a throw-away data folder.
LevelCheck checkLevel(const std::filesystem::path& levelFile, const std::optional<engine::StrokeFile>& solution,
                      double maxSeconds = 60);

// Where a level file's solution stroke lives: beside it, "<name>.solution.json".
std::filesystem::path solutionPathFor(const std::filesystem::path& levelFile);

// The command that finds a solution for a level file.
std::string solveCommandFor(const std::filesystem::path& levelFile);

}  // namespace editor
