#pragma once
// The stored keys of the player's progress that are read and written from
// outside their owners too: by the commands that put a level in place
// (screenshot, the headless runner, the browser build), by play's level
// trial, which keeps them as they were, and by the browser build's status
// line. The level counter is the SDK's (GameRes); the shown level number, the
// coins and the loss count are the game's (UserData, PlayerData, GameMaster).
// The names are fixed: players' devices hold them (docs/fixed-names.md).
#include "engine/store/settings.h"

namespace level_store {

inline constexpr const char* kLevel = "game_res_level";     // the level counter
inline constexpr const char* kLevelTextUi = "LevelTextUi";  // the number shown; counts on past the last level
inline constexpr const char* kCoin = "coin";
inline constexpr const char* kLoseCount = "loseCount";

// The level controller plays the stored level: stores `level` as both the
// counter and the number shown.
inline void putLevel(engine::Settings& settings, int level) {
  settings.setInt(kLevel, level);
  settings.setInt(kLevelTextUi, level);
}

}  // namespace level_store
