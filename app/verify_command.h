#pragma once
// `drawguard verify`: proves every level is won with its stored solution and
// lost with a short stroke far from everything.
#include <string>

struct VerifyOptions {
  int level = 0;  // 0: every level
  int jobs = 0;   // 0: one per processor
  double maxSeconds = 60;
  std::string assetDir;  // empty: the built-in asset folder
};

int verifyCommand(const VerifyOptions& options);
