/*
 * Checks the options of one attempt, turns them into an AttemptSetup, plays it with runAttempt and
 * prints the outcome as a result line or as one JSON object. Bad options end the command before a
 * data folder is chosen or locked. The exit status tells whether the attempt could be played, not
 * how it went: a lost level still gives 0, while assets that fail to load give 2.
 */
#include "run_command.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "command_support.h"
#include "engine/platform/data_folder_lock.h"
#include "engine/assets/fields.h"
#include "harness/attempt_runner.h"

int runCommand(const RunOptions& options) {
  if (options.level < 1) return usageFault("run", fmt::format("--level must be 1 or more (got {})", options.level));
  // Written as a negated comparison so that NaN, for which > is false, is refused too.
  if (!(options.maxSeconds > 0)) return usageFault("run", "--max-seconds must be above 0");
  if (!(options.lingerSeconds >= 0)) return usageFault("run", "--linger must be 0 or more");

  AttemptSetup setup;
  setup.level = options.level;
  setup.levelFile = options.levelFile;
  setup.maxSeconds = options.maxSeconds;
  setup.lingerSeconds = options.lingerSeconds;
  if (!parseScreenSize(options.screen, setup.screenWidth, setup.screenHeight))
    return usageFault("run", fmt::format("--screen must look like 720x1280 (got \"{}\")", options.screen));
  if (const int fault = readStrokeOption(options.strokeFile, setup.stroke)) return fault;

  std::ofstream logOut;
  if (!options.logFile.empty()) {
    logOut.open(options.logFile, std::ios::trunc);
    if (!logOut) return fileFault("cannot write the log file " + options.logFile);
    // The sink keeps a reference to logOut, so the stream must stay alive until runAttempt has
    // returned.
    setup.logSink = [&logOut](engine::LogLevel, const std::string& line) { logOut << line << '\n'; };
  }

  if (!options.dataDir.empty())
    if (auto problem = dataDirProblem(options.dataDir)) return usageFault("run", *problem);
  std::optional<ScratchFolder> scratch;
  if (options.dataDir.empty()) scratch.emplace("run");
  setup.dataDir = options.dataDir.empty() ? scratch->path() : std::filesystem::path(options.dataDir);
  setup.scratchDataDir = options.dataDir.empty();
  // Declared after scratch, so the lock object is destroyed before the folder object whose path it
  // was given.
  const engine::DataFolderLock folderLock(setup.dataDir);
  if (!folderLock.held()) return failure(folderLock.error());

  AttemptReport report = runAttempt(setup);
  if (!report.ok()) {
    for (const auto& e : report.assetErrors) std::fprintf(stderr, "drawguard: %s\n", e.c_str());
    return 2;
  }
  if (options.json) {
    nlohmann::ordered_json line = {{"result", AttemptOutcome::name(report.result)}};
    if (options.levelFile.empty())
      line["level"] = options.level;
    else
      line["file"] = options.levelFile;
    // Two decimals: 12.3456 becomes 1234.56, then 1235, then 12.35.
    line["time"] = std::round(report.time * 100) / 100;
    line["cause"] = report.cause;
    std::printf("%s\n", line.dump().c_str());
  } else {
    const std::string what =
        options.levelFile.empty() ? "level=" + std::to_string(options.level) : "file=" + options.levelFile;
    std::printf("%s\n", report.line(what).c_str());
  }
  return 0;
}
