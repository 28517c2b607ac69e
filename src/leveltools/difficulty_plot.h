#pragma once
// The picture a level designer looks at: win share (with its interval) and
// the search's attempts to a first win, against the level number.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/image.h"
#include "leveltools/level_rating.h"

namespace leveltools {

engine::RgbaImage difficultyPlot(const std::vector<LevelRating>& rows);

// False, with the reason in `error`, when the file cannot be written.
bool writeDifficultyPlot(const std::filesystem::path& file, const std::vector<LevelRating>& rows, std::string* error);

}  // namespace leveltools
