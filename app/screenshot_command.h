#pragma once
// `drawguard screenshot`: one frame of a level drawn in a hidden window and
// written as a PNG, optionally with a stroke replayed as touch 0 up to that
// moment. Frames use the fixed 1/60 s step, so the picture is reproducible.
#include <string>

struct ScreenshotOptions {
  int level = 1;
  std::string out;         // the PNG to write
  std::string strokeFile;  // empty: draw nothing
  double at = 0.5;         // game seconds into the level
  std::string size = "540x960";
  std::string dataDir;     // empty: a throw-away folder
};

// 0 when the picture was written; 1 without a display or when writing fails;
// 2 for a bad argument or asset.
int screenshotCommand(const ScreenshotOptions& options);
