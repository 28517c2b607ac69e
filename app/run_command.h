#pragma once
// `drawguard run`: one attempt without a window.
#include <filesystem>
#include <string>

#include "engine/platform/data_folder_lock.h"

struct RunOptions {
  int level = 1;
  std::string levelFile;   // set: play this level file (a player-made level) instead of --level
  std::string dataDir;     // empty: a throw-away folder, so a run never touches a player's progress
  double maxSeconds = 60;
  double lingerSeconds = 0;
  std::string strokeFile;  // empty: draw nothing
  std::string screen = "720x1280";
  std::string logFile;     // every log line of the run, one per line
};

// Returns the process exit status: 0 when the run happened, 2 for a bad
// asset or argument (with the fault already printed to stderr).
int runCommand(const RunOptions& options);

// Prints why the data folder is not ours and returns exit status 1.
int dataFolderBusy(const engine::DataFolderLock& lock);

// "WxH" with both at least 1; false when the text is not of that form.
bool parseScreenSize(const std::string& text, int& width, int& height);

// A temporary data folder removed when it goes.
struct ScratchFolder {
  std::filesystem::path path;
  explicit ScratchFolder(const std::string& prefix = "drawguard-run");
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
};
