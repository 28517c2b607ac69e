#pragma once
// `drawguard verify`: proves every level is won with its stored solution and
// lost with a short stroke far from everything.
#include <string>

struct VerifyOptions {
  int level = 0;  // 0: every level
  int jobs = 0;   // 0: one per processor
  double maxSeconds = 60;
  std::string assetDir;  // empty: the built-in asset folder
  // Every level is checked on each of these screens: a portrait phone, a
  // tall phone and a squarer tablet, which the camera frames differently.
  std::string screens = "720x1280,1080x2340,1440x1920";
  bool json = false;  // one JSON object per level and screen, then a summary
};

int verifyCommand(const VerifyOptions& options);
