// Ctrl-C and SIGTERM stop the long commands at once, with 130 and 143, and
// leave nothing half made: no scratch folder, no partial picture.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "e2e/tool_process.h"
#include "support/temp_dir.h"
#include "window/xvfb_server.h"

namespace {

using namespace std::chrono_literals;
using testing_support::TempDir;
using testing_support::ToolProcess;

// The scratch folders of one process (drawguard-<command>-...) under a private TMPDIR.
int scratchFolders(const std::filesystem::path& tmp) {
  int n = 0;
  for (const auto& e : std::filesystem::directory_iterator(tmp)) n += e.path().filename().string().rfind("drawguard-", 0) == 0;
  return n;
}

struct Case {
  std::vector<std::string> args;
  std::vector<std::string> env;
  std::string startedWhen;  // a line that shows it is busy
};

TEST(Stopping, ASignalEndsEachLongCommandPromptlyWithItsStatus) {
  testing_support::XvfbServer xvfb;
  TempDir dir;
  const auto png = dir.path() / "late.png";
  const std::vector<std::string> noDisplay = {"-DISPLAY", "-WAYLAND_DISPLAY", "SDL_VIDEODRIVER=offscreen"};
  // Long enough that only the signal can end them in time.
  std::vector<Case> cases = {
      {{"run", "--level", "1", "--max-seconds", "100000000"}, noDisplay, ""},
      {{"screenshot", "--level", "1", "--at", "600", "--out", png.string()}, noDisplay, ""},
  };
  if (xvfb.ok())
    cases.push_back({{"play", "--verbose", "--size", "270x480"}, {"DISPLAY=" + xvfb.display(), "SDL_AUDIODRIVER=dummy"}, "screen ratio"});
  else
    ADD_FAILURE() << "no virtual display for play: " << xvfb.error();
  for (const Case& c : cases) {
    for (int sig : {SIGINT, SIGTERM}) {
      SCOPED_TRACE(c.args[0] + " with signal " + std::to_string(sig));
      TempDir tmp, data;
      std::vector<std::string> env = c.env;
      env.push_back("TMPDIR=" + tmp.path().string());
      std::vector<std::string> args = c.args;
      if (c.args[0] == "play") args.insert(args.end(), {"--data-dir", data.path().string()});
      ToolProcess tool(dir.path(), args, env);
      ASSERT_TRUE(tool.started());
      if (!c.startedWhen.empty()) {
        ASSERT_TRUE(tool.waitForOutput(c.startedWhen, 60s)) << tool.err();
      }
      std::this_thread::sleep_for(500ms);  // well into its work
      const auto sent = std::chrono::steady_clock::now();
      tool.signal(sig);
      EXPECT_EQ(tool.wait(30s), 128 + sig) << tool.err();
      EXPECT_LT(std::chrono::steady_clock::now() - sent, 5s);
      EXPECT_EQ(scratchFolders(tmp.path()), 0) << "a scratch folder was left behind";
      EXPECT_FALSE(std::filesystem::exists(png));
      std::error_code ec;
      EXPECT_FALSE(std::filesystem::exists(png.string() + ".partial", ec));
    }
  }
}

}  // namespace
