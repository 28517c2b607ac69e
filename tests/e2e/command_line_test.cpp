// The drawguard executable: result lines, exit status for faults, help.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>
#include <sys/wait.h>

#include <nlohmann/json.hpp>

#include "e2e/tool_process.h"
#include "support/shell_run.h"
#include "support/temp_dir.h"

namespace {

using Outcome = testing_support::ShellRun;

// A file that cannot be opened gives an empty string, not an exception: the iterator of a failed
// stream already equals the end iterator. A test that looks for a line in a log nobody wrote thus
// fails at its own check.
std::string readAll(const std::filesystem::path& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The arguments travel as one string, so callers put single quotes around paths; "Level 1.json"
// has a space in it.
Outcome runTool(const std::string& args) { return testing_support::runGame(args); }

// Without a stroke the level never starts, so only the limit of 2 seconds ends the run, hence
// time=2.00. Status 0 says that an attempt without a result is still no fault.
TEST(CommandLine, RunWithoutAStrokeReportsNone) {
  Outcome o = runTool("run --level 1 --max-seconds 2");
  EXPECT_EQ(o.status, 0) << o.out;
  EXPECT_NE(o.out.find("result: none level=1 time=2.00 cause=none"), std::string::npos) << o.out;
}

// Every fault of the command line: its status and the first line it prints
// on stderr. A usage fault names the command and the way to its help.
TEST(CommandLine, EveryFaultHasItsStatusAndOneClearLine) {
  // The cases hold paths into this folder, so it has to outlive the loop over them.
  testing_support::TempDir dir;
  // Sound JSON with an empty list, to get past the parser and fail on the missing points.
  dir.write("empty.json", R"({"points": []})");
  // Neither the outer array nor the object is closed, so the parser itself gives up.
  dir.write("broken.json", "{\"points\": [[1, 2]");
  // The points are usable here; the version alone must get the file refused.
  dir.write("future.json", R"({"version": 3, "points": [[1, 2]]})");
  // Exists, but as a plain file, for the --data-dir case that wants a folder.
  dir.write("a-file", "");
  const std::string d = dir.path().string();
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string firstLine;  // a part of stderr's first line
    bool hintsAtHelp;  // a fault of the arguments, not of a file they name
  };
  // A missing level appears under two rules: run names the absent file "Level 999.json" and gives
  // no hint, while play rejects the number as an argument and does hint at the help.
  const Case cases[] = {
      {{}, 2, "drawguard: a subcommand is required", true},
      {{"help"}, 2, "drawguard: unknown subcommand \"help\"", true},
      {{"fly"}, 2, "unknown subcommand \"fly\"", true},
      {{"--bogus"}, 2, "drawguard: unknown option --bogus", true},
      {{"--server-url"}, 2, "--server-url needs a value", true},
      {{"run", "--no-such-flag"}, 2, "drawguard run: unknown option --no-such-flag", true},
      {{"run", "extra"}, 2, "drawguard run: unexpected argument \"extra\"", true},
      {{"run", "--level"}, 2, "drawguard run: --level needs a value", true},
      {{"run", "--level", "abc"}, 2, "--level", true},
      {{"run", "--max-seconds", "nan"}, 2, "finite number", true},
      {{"run", "--max-seconds", "inf"}, 2, "finite number", true},
      {{"run", "--linger", "nan"}, 2, "finite number", true},
      {{"verify", "--max-seconds", "-inf"}, 2, "finite number", true},
      {{"screenshot", "--out", d + "/x.png", "--at", "nan"}, 2, "finite number", true},
      {{"screenshot", "--at", "1"}, 2, "drawguard screenshot: --out is required", true},
      {{"play", "--size"}, 2, "drawguard play: --size needs a value", true},
      {{"verify", "--screens", "12"}, 2, "--screens must look like", true},
      {{"run", "--level", "0"}, 2, "--level must be 1 or more", true},
      {{"run", "--max-seconds", "0"}, 2, "--max-seconds must be above 0", true},
      {{"run", "--screen", "12"}, 2, "--screen must look like", true},
      {{"run", "--level", "999"}, 2, "Level 999.json", false},
      {{"run", "--stroke", d + "/missing.json"}, 2, "missing.json: cannot be read", false},
      {{"run", "--stroke", d + "/empty.json"}, 2, "the stroke has no points", false},
      {{"run", "--stroke", d + "/broken.json"}, 2, "malformed JSON", false},
      {{"run", "--stroke", d + "/future.json"}, 2, "/version", false},
      {{"screenshot", "--out", d + "/x.png", "--at", "601"}, 2, "--at must be 0 to 600", true},
      // An unusable data folder: cannot be created, not a folder.
      {{"run", "--data-dir", "/proc/nope"}, 2, "--data-dir /proc/nope cannot be created", true},
      {{"run", "--data-dir", d + "/a-file"}, 2, "is not a folder", true},
      {{"play", "--data-dir", "/proc/nope"}, 2, "--data-dir /proc/nope cannot be created", true},
      {{"play", "--level", "999"}, 2, "drawguard play: --level 999: there is no such level", true},
      {{"play", "--stroke", d + "/broken.json"}, 2, "malformed JSON", false},
      {{"screenshot", "--out", d + "/x.png", "--data-dir", "/proc/nope"}, 2, "--data-dir /proc/nope", true},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (const auto& a : c.args) shown += " " + a;
    // Puts the whole command, such as "drawguard run --level 0", into each failure below;
    // otherwise the shared checks would not tell which case failed.
    SCOPED_TRACE("drawguard" + shown);
    testing_support::TempDir out;
    // A leading minus takes a variable out of the environment. The play cases must therefore
    // report their fault with no display to open a window on.
    testing_support::ToolProcess tool(out.path(), c.args, {"-DISPLAY", "-WAYLAND_DISPLAY"});
    ASSERT_TRUE(tool.started());
    EXPECT_EQ(tool.wait(), c.status) << tool.err();
    const std::string line = tool.firstErrorLine();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // an empty line fails it too.
    EXPECT_EQ(line.rfind("drawguard", 0), 0u) << line;
    EXPECT_NE(line.find(c.firstLine), std::string::npos) << line;
    // Checked one way only: a case marked false may print the hint without failing.
    if (c.hintsAtHelp) {
      // The closing bracket is part of the match, so the line must carry the bracketed hint and
      // not merely mention --help.
      EXPECT_NE(line.find("--help)"), std::string::npos) << line;
    }
    // Faults go to stderr alone, so a reader of the results on stdout gets nothing to misread.
    EXPECT_EQ(tool.out(), "");
  }
}

TEST(CommandLine, HelpOfEveryCommandExitsZero) {
  // The first element spells out its type because the list's element type is deduced from it; the
  // bare braces after it could not supply one.
  for (std::vector<std::string> args : {std::vector<std::string>{"--help"}, {"run", "--help"}, {"play", "--help"},
                                        {"screenshot", "--help"}, {"verify", "--help"}}) {
    testing_support::TempDir out;
    testing_support::ToolProcess tool(out.path(), args);
    EXPECT_EQ(tool.wait(), 0) << args[0];
    // Help that was asked for belongs on stdout, unlike the faults above.
    EXPECT_NE(tool.out().find("--help"), std::string::npos) << args[0];
  }
  // The trial is said to leave progress alone.
  Outcome o = runTool("play --help");
  EXPECT_NE(o.out.find("progress are left untouched"), std::string::npos) << o.out;
}

// Only the position of the option differs between the two runs. No server is started for the
// address, and the attempt must reach its result line all the same.
TEST(CommandLine, GlobalOptionsGoBeforeOrAfterTheSubcommand) {
  for (const char* args : {"--server-url http://127.0.0.1:9/ run --level 1 --max-seconds 0.5",
                           "run --level 1 --server-url http://127.0.0.1:9/ --max-seconds 0.5"}) {
    Outcome o = runTool(args);
    EXPECT_EQ(o.status, 0) << args << "\n" << o.out;
    EXPECT_NE(o.out.find("result: none level=1"), std::string::npos) << args << "\n" << o.out;
  }
}

TEST(CommandLine, RunJsonIsOneObjectWithTheResultLinesFields) {
  testing_support::TempDir out;
  testing_support::ToolProcess tool(out.path(), {"run", "--level", "1", "--max-seconds", "1", "--json"});
  ASSERT_EQ(tool.wait(), 0) << tool.err();
  // Compared as text, not as parsed JSON, so the order of the fields, the spacing, the number form
  // 1.0 and the single final newline are all fixed.
  EXPECT_EQ(tool.out(), "{\"result\":\"none\",\"level\":1,\"time\":1.0,\"cause\":\"none\"}\n");
}

TEST(CommandLine, VerifyJsonIsOneObjectPerLevelAndScreenThenTheSummary) {
  testing_support::TempDir out;
  // With two jobs the screens may finish in either order; the checks below still expect them in
  // the order given to --screens.
  testing_support::ToolProcess tool(out.path(),
                                    {"verify", "--level", "1", "--screens", "720x1280,1440x1920", "--json", "--jobs", "2"});
  ASSERT_EQ(tool.wait(), 0) << tool.err();
  std::istringstream lines(tool.out());
  std::vector<nlohmann::json> objects;
  // Each line must be a complete object by itself; parse throws on anything else and so fails the
  // test.
  for (std::string line; std::getline(lines, line);) objects.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(objects.size(), 3u) << tool.out();
  EXPECT_EQ(objects[0]["screen"], "720x1280");
  EXPECT_EQ(objects[1]["screen"], "1440x1920");
  for (int i : {0, 1}) {
    EXPECT_EQ(objects[i]["level"], 1);
    EXPECT_EQ(objects[i]["with_solution"]["result"], "win");
    EXPECT_EQ(objects[i]["without"]["result"], "lose");
    EXPECT_EQ(objects[i]["pass"], true);
  }
  // One level on two screens counts as 1 passed, not 2: the summary counts levels, while the lines
  // before it are per level and screen.
  EXPECT_EQ(objects[2], nlohmann::json({{"passed", 1}, {"failed", 0}}));
}

TEST(CommandLine, HelpDocumentsEveryRunFlag) {
  Outcome o = runTool("run --help");
  EXPECT_EQ(o.status, 0);
  // The list is kept by hand, so a new flag of run is covered only once its name is added here.
  for (const char* flag : {"--level", "--data-dir", "--max-seconds", "--log", "--stroke", "--screen", "--linger"})
    EXPECT_NE(o.out.find(flag), std::string::npos) << flag;
}

TEST(CommandLine, LogFileHoldsTheRunsLines) {
  testing_support::TempDir dir;
  auto log = dir.path() / "run.log";
  Outcome o = runTool("run --level 1 --max-seconds 1 --log '" + log.string() + "'");
  ASSERT_EQ(o.status, 0) << o.out;
  // Read after the tool has exited, when its log is complete.
  std::string all = readAll(log);
  EXPECT_NE(all.find("screen ratio"), std::string::npos) << all;
}

TEST(CommandLine, LingerLetsTheLoseSequenceReloadTheScene) {
  testing_support::TempDir dir;
  auto log = dir.path() / "run.log";
  // The solution of level 1 serves as a stroke that does not protect level 2, which makes the
  // attempt a sure loss.
  const std::string far = std::string(DRAWGUARD_ASSET_DIR) + "/solutions/Level 1.json";
  // The linger keeps the game running for 5 seconds past the result, which the reload needs in
  // order to happen before the exit.
  Outcome o = runTool("run --level 2 --stroke '" + far + "' --linger 5 --log '" + log.string() + "'");
  ASSERT_EQ(o.status, 0) << o.out;
  EXPECT_NE(o.out.find("result: lose level=2"), std::string::npos) << o.out;
  std::string all = readAll(log);
  size_t first = all.find("screen ratio");
  ASSERT_NE(first, std::string::npos);
  // Starting one past the first match keeps that same line from being counted as the second load.
  EXPECT_NE(all.find("screen ratio", first + 1), std::string::npos) << "no second load of the scene:\n" << all;
}

TEST(CommandLine, ScreenSizeReachesTheGame) {
  testing_support::TempDir dir;
  auto log = dir.path() / "run.log";
  Outcome o = runTool("run --level 1 --max-seconds 0.5 --screen 1080x2340 --log '" + log.string() + "'");
  ASSERT_EQ(o.status, 0) << o.out;
  // The camera's framing line names the aspect class: 2 for a tall screen.
  const std::string all = readAll(log);
  // The digit stands directly before the text, so the class is matched together with it. 2340 /
  // 1080 is about 2.17.
  EXPECT_NE(all.find("2screen ratio"), std::string::npos) << all;
  // An empty log would pass this check; the one above rules that out.
  EXPECT_EQ(all.find("1screen ratio"), std::string::npos) << all;
}

}  // namespace
