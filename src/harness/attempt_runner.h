#pragma once
// Plays one attempt without a window: loads the "Game" scene at a level,
// replays a recorded stroke as touch 0 through the real input path, and steps
// the world with a fixed frame time until the outcome (plus an optional
// linger) or a time limit. The same inputs always give the same result.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/attempt_outcome.h"
#include "engine/assets/stroke_file.h"
#include "engine/log/log.h"

struct AttemptSetup {
  int level = 1;
  std::filesystem::path levelFile;        // set: play this level file instead (level unused, no level keys stored)
  std::filesystem::path dataDir;          // must be set
  bool scratchDataDir = false;            // thrown away afterwards: its settings keep to memory, no server hears of it
  std::filesystem::path assetRoot;        // empty: the built-in asset folder
  std::optional<engine::StrokeFile> stroke;
  int screenWidth = 720, screenHeight = 1280;
  double maxSeconds = 60;
  double lingerSeconds = 0;               // keep running this long past the outcome
  float frameTime = 1.0f / 60.0f;
  std::function<void(engine::LogLevel, const std::string&)> logSink;
  // Called after every frame with the attempt's world. Runs in this process
  // only: a pool's workers play without it.
  std::function<void(engine::World&)> afterFrame;
};

// A short stroke high in the left corner, clear of every level's content:
// it only starts the attempt, then falls away harmlessly, so that a level
// played with it shows what its hazards do to an unprotected character. It
// sits between the menu's settings button (above) and its level badge and
// start hint (to the right and below), where a touch reaches the drawing
// plane; a touch on the menu would not start the attempt at all. It is kept
// in design pixels, which follow the screen as the menu does, so it finds
// the gap on any screen.
engine::StrokeFile farStroke();

struct AttemptReport {
  AttemptResult result = AttemptResult::None;
  std::string cause = "none";
  double time = 0;                        // game seconds at the outcome (or at the limit)
  double simulatedSeconds = 0;            // all game time stepped, linger included
  std::vector<std::string> assetErrors;   // non-empty: the run could not be made
  bool ok() const { return assetErrors.empty(); }
  std::string line(int level) const;      // "result: win level=3 time=6.02 cause=survived"
  std::string line(const std::string& what) const;  // what: "level=3" or "file=..."
};

AttemptReport runAttempt(const AttemptSetup& setup);
