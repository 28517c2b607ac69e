#pragma once
// `drawguard play`: the game in a window, with real frame time, sound when
// there is an audio device, and F5 saving the last stroke drawn as a stroke
// file in the data folder. Without a display it says so and runs the level
// headless instead. A stroke file given is replayed as the player's touch,
// so that a solution can be watched as it plays. The game's log lines go to drawguard.log in the data
// folder (and to the terminal with --verbose); the terminal shows where the
// data folder and that file are, and errors.
#include <string>

struct PlayOptions {
  std::string size;              // window size WxH in pixels; empty: 9:16 fitted to the display
  std::string dataDir;           // empty: the player's data folder
  std::string scene = "Game";
  int level = 0;                 // above 0: start at this level
  bool verbose = false;          // also print every log line
  std::string levelFile;         // set: play this level file, with a data folder of its own
  std::string strokeFile;        // set: replay this stroke as touch 0 (a solution, or one saved with F5)
};

int playCommand(const PlayOptions& options);
