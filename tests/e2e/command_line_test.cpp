// The drawguard executable: result lines, exit status for faults, help.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

#include "support/temp_dir.h"

namespace {

struct Outcome {
  int status;
  std::string out;
};

std::string readAll(const std::filesystem::path& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Outcome runTool(const std::string& args) {
  std::string cmd = std::string("'") + DRAWGUARD_BINARY + "' " + args + " 2>&1";
  Outcome o{-1, {}};
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return o;
  std::array<char, 4096> buf{};
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) o.out.append(buf.data(), n);
  int raw = pclose(p);
  o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return o;
}

TEST(CommandLine, RunWithoutAStrokeReportsNone) {
  Outcome o = runTool("run --level 1 --max-seconds 2");
  EXPECT_EQ(o.status, 0) << o.out;
  EXPECT_NE(o.out.find("result: none level=1 time=2.00 cause=none"), std::string::npos) << o.out;
}

TEST(CommandLine, FaultsExitWithStatusTwoAndSayWhat) {
  testing_support::TempDir dir;
  dir.write("empty.json", R"({"points": []})");
  dir.write("broken.json", "{\"points\": [[1, 2]");
  struct Case { std::string args, expect; };
  const Case cases[] = {
      {"run --level 0", "--level must be 1 or more"},
      {"run --level 999", "Level 999.json"},
      {"run --level abc", "level"},
      {"run --screen 12", "--screen must look like"},
      {"run --stroke " + (dir.path() / "missing.json").string(), "missing.json: cannot be read"},
      {"run --stroke " + (dir.path() / "empty.json").string(), "the stroke has no points"},
      {"run --stroke " + (dir.path() / "broken.json").string(), "malformed JSON"},
      {"run --no-such-flag", "no-such-flag"},
  };
  for (const auto& c : cases) {
    Outcome o = runTool(c.args);
    EXPECT_EQ(o.status, 2) << c.args << "\n" << o.out;
    EXPECT_NE(o.out.find(c.expect), std::string::npos) << c.args << "\n" << o.out;
  }
}

TEST(CommandLine, HelpDocumentsEveryRunFlag) {
  Outcome o = runTool("run --help");
  EXPECT_EQ(o.status, 0);
  for (const char* flag : {"--level", "--data-dir", "--max-seconds", "--log", "--stroke", "--screen", "--linger"})
    EXPECT_NE(o.out.find(flag), std::string::npos) << flag;
}

TEST(CommandLine, LogFileHoldsTheRunsLines) {
  testing_support::TempDir dir;
  auto log = dir.path() / "run.log";
  Outcome o = runTool("run --level 1 --max-seconds 1 --log '" + log.string() + "'");
  ASSERT_EQ(o.status, 0) << o.out;
  std::string all = readAll(log);
  EXPECT_NE(all.find("screen ratio"), std::string::npos) << all;
}

TEST(CommandLine, LingerLetsTheLoseSequenceReloadTheScene) {
  testing_support::TempDir dir;
  auto log = dir.path() / "run.log";
  const std::string far = std::string(DRAWGUARD_ASSET_DIR) + "/solutions/Level 1.json";
  Outcome o = runTool("run --level 2 --stroke '" + far + "' --linger 5 --log '" + log.string() + "'");
  ASSERT_EQ(o.status, 0) << o.out;
  EXPECT_NE(o.out.find("result: lose level=2"), std::string::npos) << o.out;
  std::string all = readAll(log);
  size_t first = all.find("screen ratio");
  ASSERT_NE(first, std::string::npos);
  EXPECT_NE(all.find("screen ratio", first + 1), std::string::npos) << "no second load of the scene:\n" << all;
}

TEST(CommandLine, ScreenSizeReachesTheGame) {
  testing_support::TempDir dir;
  auto log = dir.path() / "run.log";
  Outcome o = runTool("run --level 1 --max-seconds 0.5 --screen 1080x2340 --log '" + log.string() + "'");
  ASSERT_EQ(o.status, 0) << o.out;
  // The camera's framing line names the aspect class: 2 for a tall screen.
  const std::string all = readAll(log);
  EXPECT_NE(all.find("2screen ratio"), std::string::npos) << all;
  EXPECT_EQ(all.find("1screen ratio"), std::string::npos) << all;
}

}  // namespace
