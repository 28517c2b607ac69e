#include "play_command.h"

#include <cstdio>

// Until the window exists, play runs level 1 headless and prints its result.
#include "run_command.h"

int playCommand(const PlayOptions& options) {
  RunOptions run;
  run.level = options.level > 0 ? options.level : 1;
  run.dataDir = options.dataDir;
  return runCommand(run);
}
