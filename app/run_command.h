#pragma once
// `drawguard run`: one attempt without a window.
#include <filesystem>
#include <string>


struct RunOptions {
  int level = 1;
  std::string levelFile;   // set: play this level file (a player-made level) instead of --level
  std::string dataDir;     // empty: a throw-away folder, so a run never touches a player's progress
  double maxSeconds = 60;
  double lingerSeconds = 0;
  std::string strokeFile;  // empty: draw nothing
  std::string screen = "720x1280";
  std::string logFile;     // every log line of the run, one per line
  bool json = false;       // the result as one JSON object instead of the result line
};

// Returns the process exit status: 0 when the run happened, 2 for a bad
// asset or argument (with the fault already printed to stderr).
int runCommand(const RunOptions& options);
