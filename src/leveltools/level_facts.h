#pragma once
// What the level tools need to know of a level before playing it: how long
// the character must survive and which hazards it holds.
#include <filesystem>
#include <string>
#include <vector>

namespace leveltools {

struct LevelFacts {
  int level = 0;
  double surviveSeconds = 0;
  std::vector<std::string> hazards;  // prefab names ("Rock", "Bee") of the Obstacles' children
};

// Reads assets/Level/Level N.json. Throws engine::AssetError naming the file
// when it is missing or has no Level component.
LevelFacts readLevelFacts(const std::filesystem::path& assetRoot, int level);
// The same for a level file anywhere (a player-made level); `level` is only
// carried into the facts.
LevelFacts readLevelFactsFile(const std::filesystem::path& file, int level = 0);

// 1, 2, ... up to the first missing "Level N.json".
int shippedLevelCount(const std::filesystem::path& assetRoot);

// The game-time limit that lets a winning attempt finish, whatever the stroke.
double attemptTimeLimit(const LevelFacts& facts, double strokeRelease);

}  // namespace leveltools
