/*
 * Reads a level's JSON directly, without building its scene, to learn the survival time and the
 * hazards. Both readers end in readLevelFactsFile, one of them after forming the path from the
 * level number. The survival time then goes into attemptTimeLimit together with the moment the
 * stroke is released.
 */
#include "leveltools/level_facts.h"

#include "engine/assets/bounded_read.h"
#include "engine/assets/scene_builder.h"

namespace leveltools {

namespace fs = std::filesystem;

namespace {

fs::path levelFile(const fs::path& assetRoot, int level) {
  return assetRoot / "Level" / ("Level " + std::to_string(level) + ".json");
}

}  // namespace

LevelFacts readLevelFacts(const fs::path& assetRoot, int level) {
  return readLevelFactsFile(levelFile(assetRoot, level), level);
}

LevelFacts readLevelFactsFile(const fs::path& file, int level) {
  std::string text, why;
  if (!engine::readBoundedFile(file, text, why)) throw engine::AssetError(file.string(), why);
  const engine::Json doc = engine::parseJsonText(text, file.string());

  LevelFacts facts;
  facts.level = level;
  bool found = false;
  if (doc.is_object() && doc.contains("components") && doc["components"].is_array()) {
    for (const auto& c : doc["components"]) {
      if (!c.is_object() || c.value("type", "") != "Level") continue;
      found = true;
      // A Level component without a numeric time is accepted and leaves 0 seconds. With several
      // such components the last numeric time counts.
      if (c.contains("timeSurviveToWin") && c["timeSurviveToWin"].is_number())
        facts.surviveSeconds = c["timeSurviveToWin"].get<double>();
    }
  }
  if (!found) throw engine::AssetError(file.string(), "no Level component at the root");
  if (doc.contains("children") && doc["children"].is_array()) {
    for (const auto& child : doc["children"]) {
      // Hazards are the direct children of a root child named "Obstacles"; anything nested deeper
      // is not listed.
      if (!child.is_object() || child.value("name", "") != "Obstacles" || !child.contains("children")) continue;
      for (const auto& hazard : child["children"]) {
        if (!hazard.is_object()) continue;
        const std::string prefab = hazard.value("prefab", "");
        // A prefab path is cut to its last part, so "a/b/Rock" gives "Rock". Without a prefab the
        // object's own name is used. Repeats are kept, one entry per object.
        facts.hazards.push_back(prefab.empty() ? hazard.value("name", "?") : fs::path(prefab).filename().string());
      }
    }
  }
  return facts;
}

int shippedLevelCount(const fs::path& assetRoot) {
  // Counting ends at the first gap: files 1, 2 and 4 give 2.
  int n = 0;
  while (fs::exists(levelFile(assetRoot, n + 1))) ++n;
  return n;
}

// For a release at 1.55 s and 10 s to survive, the limit is 13.55 s.
double attemptTimeLimit(const LevelFacts& facts, double strokeRelease) {
  // The survival clock starts when the stroke is released; the margin
  // covers the frames between the release and the level's start.
  return strokeRelease + facts.surviveSeconds + 2.0;
}

}  // namespace leveltools
