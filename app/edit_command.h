#pragma once
// `drawguard edit`: the level editor in a window (src/editor).
#include <string>

struct EditOptions {
  int level = 0;          // above 0: open this shipped level
  std::string levelFile;  // or this level file (a new level when it does not exist yet)
  std::string out;        // where Save writes; default: the file, else the data folder's levels/
  std::string dataDir;    // empty: the player's data folder
  std::string size = "960x960";  // wider than the game: the palette sits beside the level
};

// 0 when the editor ran, 2 for a bad argument or level file (said on stderr),
// 1 when no window can be opened.
int editCommand(const EditOptions& options);
