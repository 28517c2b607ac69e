#pragma once
// `drawguard verify`: proves every level is won with its stored solution and
// lost with a short stroke far from everything.
#include <string>

#include "harness/checked_screens.h"

struct VerifyOptions {
  int level = 0;  // 0: every level
  int jobs = 0;   // 0: one per processor
  double maxSeconds = 60;
  std::string assetDir;  // empty: the built-in asset folder
  // Every level is checked on each of these screens.
  std::string screens = checkedScreensText();
  bool json = false;  // one JSON object per level and screen, then a summary
};

int verifyCommand(const VerifyOptions& options);
