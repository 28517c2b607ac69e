#pragma once
// `drawguard rate`: measures each level's difficulty by playing a fixed
// family of plausible strokes and by searching for a first win.
#include <string>

struct RateOptions {
  int level = 0;  // 0: every level
  int samples = 200;
  int jobs = 0;   // 0: one per processor, at most 8
  unsigned long long seed = 1;
  double searchBudget = 30;  // wall seconds of the search per level
  std::string plot;          // PNG file; empty: no picture
  bool json = false;
  std::string assetDir;      // empty: the built-in asset folder
};

// 0 when every asked level was rated, 1 when stopped early, 2 for bad input.
int rateCommand(const RateOptions& options);
