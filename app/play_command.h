#pragma once
// `drawguard play`: the game in a window, with real frame time, sound when
// there is an audio device, and F5 saving the last stroke drawn as a stroke
// file in the data folder. Without a display it says so and runs the level
// headless instead.
#include <string>

struct PlayOptions {
  std::string size = "540x960";  // window size WxH in pixels
  std::string dataDir;           // empty: the player's data folder
  std::string scene = "Game";
  int level = 0;                 // above 0: start at this level
  std::string levelFile;         // set: play this level file, with a data folder of its own
};

int playCommand(const PlayOptions& options);
