// drawguard: the game's command line. No game logic lives here.
#include <CLI/CLI.hpp>

#include "play_command.h"
#include "rate_command.h"
#include "run_command.h"
#include "screenshot_command.h"
#include "sdk/services/api_manager.h"
#include "solve_command.h"
#include "verify_command.h"

int main(int argc, char** argv) {
  CLI::App app{"drawguard: a one-stroke physics puzzle game"};
  app.require_subcommand(1);

  std::string serverUrl;
  app.add_option("--server-url", serverUrl,
                 "Base URL of the maker's log server (default http://127.0.0.1:8787/)");

  PlayOptions play;
  auto* playCmd = app.add_subcommand("play", "Play the game in a window");
  playCmd->add_option("--size", play.size, "Window size WxH in pixels")->capture_default_str();
  playCmd->add_option("--data-dir", play.dataDir,
                      "Folder for stored settings and other data (default: $XDG_DATA_HOME/drawguard, "
                      "else ~/.local/share/drawguard)");
  playCmd->add_option("--scene", play.scene, "Scene to open")->capture_default_str();
  playCmd->add_option("--level", play.level, "Start at this level");
  playCmd->footer(
      "Without a display it says so and runs the level headless instead.\n"
      "Keys: F5 saves the last stroke drawn as stroke-<n>.json in the data folder\n"
      "(points in pixels of the 720x1280 design screen; replay it with `drawguard run --stroke FILE`).");

  ScreenshotOptions shot;
  auto* shotCmd = app.add_subcommand("screenshot", "Draw one frame of a level into a PNG file (needs a display; Xvfb will do)");
  shotCmd->add_option("--level", shot.level, "Level number to load (Level/Level N)")->capture_default_str();
  shotCmd->add_option("--out", shot.out, "PNG file to write")->required();
  shotCmd->add_option("--stroke", shot.strokeFile, "Stroke file to replay as touch 0 up to the picture");
  shotCmd->add_option("--at", shot.at, "Game seconds into the level at which to take the picture")
      ->capture_default_str();
  shotCmd->add_option("--size", shot.size, "Window size WxH in pixels")->capture_default_str();
  shotCmd->add_option("--data-dir", shot.dataDir,
                      "Folder for stored settings and other data (default: a temporary folder, removed afterwards)");

  RunOptions run;
  auto* runCmd = app.add_subcommand("run", "Play one attempt without a window and print its result line");
  runCmd->add_option("--level", run.level, "Level number to load (Level/Level N)")->capture_default_str();
  runCmd->add_option("--data-dir", run.dataDir,
                     "Folder for stored settings and other data (default: a temporary folder, removed afterwards)");
  runCmd->add_option("--max-seconds", run.maxSeconds, "Stop after this much game time")->capture_default_str();
  runCmd->add_option("--stroke", run.strokeFile,
                     "Stroke file to replay as touch 0 (points in pixels of the 720x1280 design screen)");
  runCmd->add_option("--screen", run.screen, "Virtual screen size WxH in pixels")->capture_default_str();
  runCmd->add_option("--linger", run.lingerSeconds,
                     "Keep running this many seconds past the outcome (result screens, reload)");
  runCmd->add_option("--log", run.logFile, "Write every log line of the run to this file");

  VerifyOptions verify;
  auto* verifyCmd = app.add_subcommand("verify", "Check every level: won with its solution, lost without");
  verifyCmd->add_option("--level", verify.level, "Check only this level");
  verifyCmd->add_option("--jobs", verify.jobs, "Runs at once (default: one per processor)");
  verifyCmd->add_option("--max-seconds", verify.maxSeconds, "Game-time limit of each run")->capture_default_str();
  verifyCmd->add_option("--assets", verify.assetDir, "Asset folder to check (default: the built-in one)");

  SolveOptions solve;
  auto* solveCmd = app.add_subcommand("solve", "Search for a stroke that wins a level, without its stored solution");
  solveCmd->add_option("--level", solve.level, "Level number to solve")->required();
  solveCmd->add_option("--budget", solve.budgetSeconds, "Wall seconds to search")->capture_default_str();
  solveCmd->add_option("--jobs", solve.jobs, "Attempts at once (default: one per processor, at most 8)");
  solveCmd->add_option("--seed", solve.seed, "Seed of the search")->capture_default_str();
  solveCmd->add_option("--out", solve.out, "Stroke file to write (default: solved-level-N.json)");
  solveCmd->add_option("--assets", solve.assetDir, "Asset folder (default: the built-in one)");

  RateOptions rate;
  auto* rateCmd = app.add_subcommand("rate", "Measure how hard each level is: win share of plausible strokes, attempts to solve");
  rateCmd->add_option("--level", rate.level, "Rate only this level");
  rateCmd->add_option("--samples", rate.samples, "Plausible strokes played per level")->capture_default_str();
  rateCmd->add_option("--jobs", rate.jobs, "Attempts at once (default: one per processor, at most 8)");
  rateCmd->add_option("--seed", rate.seed, "Seed of the strokes and the search")->capture_default_str();
  rateCmd->add_option("--search-budget", rate.searchBudget, "Wall seconds of the search per level")->capture_default_str();
  rateCmd->add_option("--plot", rate.plot, "Draw difficulty against level number into this PNG file");
  rateCmd->add_flag("--json", rate.json, "Print the table as JSON");
  rateCmd->add_option("--assets", rate.assetDir, "Asset folder (default: the built-in one)");

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    app.exit(e);
    return 2;  // a bad argument is a usage fault, like a bad asset
  }
  if (!serverUrl.empty()) Myapi::ApiManager::setServerUrl(serverUrl);
  if (playCmd->parsed()) return playCommand(play);
  if (runCmd->parsed()) return runCommand(run);
  if (verifyCmd->parsed()) return verifyCommand(verify);
  if (shotCmd->parsed()) return screenshotCommand(shot);
  if (solveCmd->parsed()) return solveCommand(solve);
  if (rateCmd->parsed()) return rateCommand(rate);
  return 0;
}
