#pragma once
// `drawguard play`: the game in a window.
#include <string>

struct PlayOptions {
  std::string size = "540x960";  // window size WxH in pixels
  std::string dataDir;           // empty: the player's data folder
  std::string scene = "Game";
  int level = 0;                 // above 0: start at this level
};

int playCommand(const PlayOptions& options);
