#include "run_command.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>

#include <fmt/format.h>

#include "engine/assets/fields.h"
#include "harness/attempt_runner.h"

namespace {

int usageFault(const std::string& message) {
  std::fprintf(stderr, "drawguard: %s\n", message.c_str());
  return 2;
}

}  // namespace

ScratchFolder::ScratchFolder(const std::string& prefix) {
  std::random_device rd;
  path = std::filesystem::temp_directory_path() / fmt::format("{}-{:x}{:x}", prefix, rd(), rd());
  std::filesystem::create_directories(path);
}

ScratchFolder::~ScratchFolder() {
  std::error_code ec;
  std::filesystem::remove_all(path, ec);
}

int dataFolderBusy(const engine::DataFolderLock& lock) {
  std::fprintf(stderr, "drawguard: %s\n", lock.error().c_str());
  return 1;
}

bool parseScreenSize(const std::string& text, int& width, int& height) {
  int w = 0, h = 0;
  char x = 0, rest = 0;
  if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || (x != 'x' && x != 'X') || w < 1 || h < 1)
    return false;
  width = w;
  height = h;
  return true;
}

int runCommand(const RunOptions& options) {
  if (options.level < 1) return usageFault(fmt::format("--level must be 1 or more (got {})", options.level));
  if (!std::isfinite(options.maxSeconds) || options.maxSeconds <= 0)
    return usageFault("--max-seconds must be a number above 0");
  if (!std::isfinite(options.lingerSeconds) || options.lingerSeconds < 0)
    return usageFault("--linger must be a number of 0 or more");

  AttemptSetup setup;
  setup.level = options.level;
  setup.levelFile = options.levelFile;
  setup.maxSeconds = options.maxSeconds;
  setup.lingerSeconds = options.lingerSeconds;
  if (!parseScreenSize(options.screen, setup.screenWidth, setup.screenHeight))
    return usageFault(fmt::format("--screen must look like 720x1280 (got \"{}\")", options.screen));
  if (!options.strokeFile.empty()) {
    try {
      setup.stroke = engine::loadStrokeFile(options.strokeFile);
    } catch (const engine::AssetError& e) {
      return usageFault(e.what());
    }
  }

  std::ofstream logOut;
  if (!options.logFile.empty()) {
    logOut.open(options.logFile, std::ios::trunc);
    if (!logOut) return usageFault("cannot write the log file " + options.logFile);
    setup.logSink = [&logOut](engine::LogLevel, const std::string& line) { logOut << line << '\n'; };
  }

  std::optional<ScratchFolder> scratch;
  if (options.dataDir.empty()) scratch.emplace();
  setup.dataDir = options.dataDir.empty() ? scratch->path : std::filesystem::path(options.dataDir);
  const engine::DataFolderLock folderLock(setup.dataDir);
  if (!folderLock.held()) return dataFolderBusy(folderLock);

  AttemptReport report = runAttempt(setup);
  if (!report.ok()) {
    for (const auto& e : report.assetErrors) std::fprintf(stderr, "drawguard: %s\n", e.c_str());
    return 2;
  }
  const std::string what = options.levelFile.empty() ? "level=" + std::to_string(options.level) : "file=" + options.levelFile;
  std::printf("%s\n", report.line(what).c_str());
  return 0;
}
