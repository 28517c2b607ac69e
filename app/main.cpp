// drawguard: the game's command line. No game logic lives here.
#include <CLI/CLI.hpp>

#include "run_command.h"

int main(int argc, char** argv) {
  CLI::App app{"drawguard: a one-stroke physics puzzle game"};
  app.require_subcommand(1);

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
  if (runCmd->parsed()) return runCommand(run);
  return 0;
}
