// drawguard: the game's command line. No game logic lives here.
#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdio>
#include <string>

#include "edit_command.h"
#include "play_command.h"
#include "rate_command.h"
#include "run_command.h"
#include "screenshot_command.h"
#include "sdk/services/api_manager.h"
#include "signal_exit.h"
#include "solve_command.h"
#include "usage_error.h"
#include "verify_command.h"

namespace {

// "nan" and "inf" parse as numbers, but no time option means anything by them.
const CLI::Validator kFiniteNumber(
    [](std::string& text) -> std::string {
      double value = 0;
      // Both tests are needed: "abc" fails the conversion, while "nan" converts and is stopped by
      // isfinite.
      if (!CLI::detail::lexical_cast(text, value) || !std::isfinite(value))
        return "expected a finite number (got \"" + text + "\")";
      // An empty result means accepted; a non-empty one is the error text, which the parser throws
      // as a ParseError.
      return {};
    },
    "NUMBER");

}  // namespace

// Declares the options, parses once, then hands the filled struct to the one command that was
// named. Each option is bound by reference to a local variable here, so these structs must stay
// alive until the command has run. The parser checks form only; ranges and combinations that
// depend on a command's meaning are left to that command. The returned number is the process's
// exit status.
int main(int argc, char** argv) {
  CLI::App app{"drawguard: a one-stroke physics puzzle game"};
  // Zero subcommands are let through on purpose, so that the check after parsing can answer with a
  // message listing the commands. A second subcommand is refused by the parser.
  app.require_subcommand(0, 1);
  app.fallthrough();  // global options may follow the subcommand too

  // Stays empty when the option is absent, and the server address is then not touched.
  std::string serverUrl;
  app.add_option("--server-url", serverUrl,
                 "Base URL of the maker's log server (default http://127.0.0.1:8787/); before or after the "
                 "subcommand");

  // An absent option leaves its field alone, so the initial values in the struct are the defaults.
  // This holds for the other option structs below too.
  PlayOptions play;
  auto* playCmd = app.add_subcommand("play", "Play the game in a window");
  // Plain text to the parser; playCommand splits it into width and height, and takes an empty text
  // as a request to fit the display.
  playCmd->add_option("--size", play.size, "Window size WxH in pixels (default: 9:16, fitted to the display)");
  playCmd->add_flag("--verbose", play.verbose, "Also print the game's log lines (they always go to drawguard.log)");
  playCmd->add_option("--data-dir", play.dataDir,
                      "Folder for stored settings and other data (default: $XDG_DATA_HOME/drawguard, "
                      "else ~/.local/share/drawguard)");
  // capture_default_str copies the field's present value into the help text, here "Game", so a
  // default changed in the struct shows up in the help without an edit here.
  playCmd->add_option("--scene", play.scene, "Scene to open")->capture_default_str();
  // 0 means no trial. A negative number, or a level without a file in the assets, is refused by
  // playCommand.
  playCmd->add_option("--level", play.level,
                      "Try this level as a trial: it is played (and played again) as it is, and the stored "
                      "level and progress are left untouched");
  playCmd->add_option("--stroke", play.strokeFile, "Stroke file to replay as touch 0 (a solution, or one saved with F5)");
  // The separate data folder is a temporary one and is used only when --data-dir is absent; a
  // folder given there is used as it is.
  playCmd->add_option("--file", play.levelFile, "Play this level file (a player-made level: a data folder of its own, F5 strokes beside the file)");
  playCmd->footer(
      "Without a display it says so and runs the level headless instead, in a throw-away data folder.\n"
      "Keys: F5 saves the last stroke drawn as stroke-<n>.json in the data folder\n"
      "(points on the drawing plane in world units, so it replays the same on any screen;\n"
      "replay it with `drawguard run --stroke FILE`).");

  ScreenshotOptions shot;
  auto* shotCmd = app.add_subcommand(
      "screenshot", "Draw one frame of a level into a PNG file (off screen: no display is needed)");
  shotCmd->add_option("--level", shot.level, "Level number to load (Level/Level N)")->capture_default_str();
  // Has no default, so leaving it out is a parse error, reported before any level is loaded.
  shotCmd->add_option("--out", shot.out, "PNG file to write")->required();
  shotCmd->add_option("--stroke", shot.strokeFile, "Stroke file to replay as touch 0 up to the picture");
  // The validator only makes sure that this is a finite number; the parser itself does not apply
  // the range named in the help.
  shotCmd->add_option("--at", shot.at, "Game seconds into the level at which to take the picture (0 to 600)")
      ->check(kFiniteNumber)
      ->capture_default_str();
  shotCmd->add_option("--size", shot.size, "Window size WxH in pixels")->capture_default_str();
  shotCmd->add_option("--data-dir", shot.dataDir,
                      "Folder for stored settings and other data (default: a temporary folder, removed afterwards)");

  // playCommand fills this same struct when it falls back to a headless run, so a field added here
  // keeps its struct default there unless playHeadless sets it.
  RunOptions run;
  auto* runCmd = app.add_subcommand("run", "Play one attempt without a window and print its result line");
  runCmd->add_option("--level", run.level, "Level number to load (Level/Level N)")->capture_default_str();
  runCmd->add_option("--file", run.levelFile, "Level file to load instead (a player-made level)");
  runCmd->add_option("--data-dir", run.dataDir,
                     "Folder for stored settings and other data (default: a temporary folder, removed afterwards)");
  // Counts game time, not wall time, so the limit does not depend on how fast the machine is.
  runCmd->add_option("--max-seconds", run.maxSeconds, "Stop after this much game time")
      ->check(kFiniteNumber)
      ->capture_default_str();
  runCmd->add_option("--stroke", run.strokeFile, "Stroke file to replay as touch 0 (a recorded stroke file)");
  runCmd->add_option("--screen", run.screen, "Virtual screen size WxH in pixels")->capture_default_str();
  runCmd->add_option("--linger", run.lingerSeconds,
                     "Keep running this many seconds past the outcome (result screens, reload)")
      ->check(kFiniteNumber);
  runCmd->add_option("--log", run.logFile, "Write every log line of the run to this file");
  runCmd->add_flag("--json", run.json, "Print the result as one JSON object instead of the result line");
  runCmd->footer(
      "Prints `result: <win|lose|none> level=N time=<game seconds> cause=<what decided it>`;\n"
      "`result: none ... cause=none` means no stroke was drawn, so the attempt never started.");

  VerifyOptions verify;
  auto* verifyCmd = app.add_subcommand("verify", "Check every level: won with its solution, lost without");
  verifyCmd->add_option("--level", verify.level, "Check only this level");
  verifyCmd->add_option("--jobs", verify.jobs, "Runs at once (default: one per processor)");
  verifyCmd->add_option("--max-seconds", verify.maxSeconds, "Game-time limit of each run")
      ->check(kFiniteNumber)
      ->capture_default_str();
  verifyCmd->add_option("--assets", verify.assetDir, "Asset folder to check (default: the built-in one)");
  verifyCmd->add_option("--screens", verify.screens, "Screen sizes to check each level on, WxH,WxH,...")
      ->capture_default_str();
  verifyCmd->add_flag("--json", verify.json, "Print one JSON object per run and a summary instead of the table");

  // --level and --file exclude each other here, but editCommand enforces that, not the parser.
  // With neither, a new level is started under the first free "Custom N" name.
  EditOptions edit;
  auto* editCmd = app.add_subcommand("edit", "Make or change a level in a window (the level editor)");
  editCmd->add_option("--level", edit.level, "Open this shipped level");
  editCmd->add_option("--file", edit.levelFile, "Open this level file (a new level when it does not exist)");
  // Matters most with --level: without it the changed copy goes to the data folder, not over the
  // shipped level.
  editCmd->add_option("--out", edit.out, "Save here (default: the file, else the data folder's levels/)");
  editCmd->add_option("--data-dir", edit.dataDir, "Data folder (default: the player's)");
  editCmd->add_option("--size", edit.size, "Window size WxH in pixels")->capture_default_str();

  SolveOptions solve;
  auto* solveCmd = app.add_subcommand("solve", "Search for a stroke that wins a level, without its stored solution");
  solveCmd->add_option("--level", solve.level, "Level number to solve");
  solveCmd->add_option("--file", solve.levelFile, "Level file to solve instead (a player-made level)");
  // Wall time, unlike the game-time limits of run and verify, so how far a search gets depends on
  // the machine and its load.
  solveCmd->add_option("--budget", solve.budgetSeconds, "Wall seconds to search")
      ->check(kFiniteNumber)
      ->capture_default_str();
  solveCmd->add_option("--jobs", solve.jobs, "Attempts at once (default: one per processor, at most 8)");
  solveCmd->add_option("--seed", solve.seed, "Seed of the search")->capture_default_str();
  solveCmd->add_option("--out", solve.out, "Stroke file to write, in world units (default: solved-level-N.json)");
  solveCmd->add_option("--assets", solve.assetDir, "Asset folder (default: the built-in one)");

  RateOptions rate;
  auto* rateCmd = app.add_subcommand("rate", "Measure how hard each level is: win share of plausible strokes, attempts to solve");
  rateCmd->add_option("--level", rate.level, "Rate only this level");
  // rateCommand wants at least 1.
  rateCmd->add_option("--samples", rate.samples, "Plausible strokes played per level")->capture_default_str();
  rateCmd->add_option("--jobs", rate.jobs, "Attempts at once (default: one per processor, at most 8)");
  rateCmd->add_option("--seed", rate.seed, "Seed of the strokes and the search")->capture_default_str();
  // Checked in two steps: "inf" is refused here, while 0 and negative numbers pass the parser and
  // are refused by rateCommand.
  rateCmd->add_option("--search-budget", rate.searchBudget, "Wall seconds of the search per level")
      ->check(kFiniteNumber)
      ->capture_default_str();
  // Left empty, no picture is drawn. The table is printed either way, before the plot is written.
  rateCmd->add_option("--plot", rate.plot, "Draw difficulty against level number into this PNG file");
  rateCmd->add_flag("--json", rate.json, "Print the table as JSON");
  rateCmd->add_option("--assets", rate.assetDir, "Asset folder (default: the built-in one)");

  try {
    // A request for help also arrives as an exception. Its types derive from ParseError, so they
    // have to be caught before it, or asking for help would be answered as a usage error.
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    return usageError(app, e);
  }
  // Reached by an empty command line and by one with only global options, such as --server-url
  // alone.
  if (app.get_subcommands().empty()) return usageError(app, "a subcommand is required: play, run, screenshot, verify, edit, solve or rate");
  // Set before any command starts, so that no command can begin with the default address.
  if (!serverUrl.empty()) Myapi::ApiManager::setServerUrl(serverUrl);
  // These run worker processes and end them on a signal themselves.
  if (verifyCmd->parsed()) return verifyCommand(verify);
  // Like verify, returns before the signal handling below is installed; a command moved across
  // that line changes who answers Ctrl-C.
  if (solveCmd->parsed()) return solveCommand(solve);
  if (rateCmd->parsed()) return rateCommand(rate);
  // Before any thread starts, so that every thread leaves the signals to it.
  signal_exit::install();
  // From here on the commands run in this process, and the scratch folders they make count on the
  // handling installed above to be removed on a signal.
  if (playCmd->parsed()) return playCommand(play);
  if (runCmd->parsed()) return runCommand(run);
  if (shotCmd->parsed()) return screenshotCommand(shot);
  if (editCmd->parsed()) return editCommand(edit);
  // Each of the seven subcommands has returned by now. A new one needs its own branch above, or it
  // would end here with status 0 and nothing done.
  return 0;
}
