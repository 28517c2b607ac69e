#pragma once
// `drawguard solve`: searches for a stroke that wins a level without reading
// its stored solution, and writes it as a stroke file.
#include <string>

struct SolveOptions {
  int level = 0;
  std::string levelFile;  // set: solve this level file (a player-made level) instead of --level
  double budgetSeconds = 60;
  int jobs = 0;  // 0: one per processor, at most 8
  unsigned long long seed = 1;
  std::string out;       // empty: "solved-level-N.json" (or "<file>.solution.json") in the current folder
  std::string assetDir;  // empty: the built-in asset folder
};

// 0 solved, 1 the budget ran out (or the search was stopped) unsolved, 2 bad input.
int solveCommand(const SolveOptions& options);

// The number of attempts to run at once: `asked`, or for 0 one per processor up to 8.
int attemptJobs(int asked);
