// `drawguard solve` and `drawguard rate` as a user runs them: a found stroke
// replays as a win, the table repeats for a seed, a level that cannot be lost
// or won scores 1 or 0, and bad input is refused with a clear message.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/assets/stroke_file.h"
#include "run_tool.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using leveltools_test::runTool;

std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

TEST(SolveCommand, FindsAStrokeForLevel1ThatReplaysAsAWin) {
  testing_support::TempDir dir;
  const fs::path out = dir.path() / "found.json";
  const auto solve = runTool("solve --level 1 --budget 120 --jobs 4 --seed 3 --out " + quoted(out));
  ASSERT_EQ(solve.status, 0) << solve.out;
  EXPECT_NE(solve.out.find("level 1: solved"), std::string::npos) << solve.out;
  EXPECT_NE(solve.out.find("wins on 720x1280, 1080x2340 and 1440x1920"), std::string::npos) << solve.out;
  ASSERT_TRUE(fs::exists(out));
  // In world units, so it lands on the same spot of the level on every screen verify plays.
  EXPECT_EQ(engine::loadStrokeFile(out).version, engine::StrokeFile::kWorldUnits);
  for (const char* screen : {"720x1280", "1080x2340", "1440x1920"}) {
    const auto run = runTool("run --level 1 --screen " + std::string(screen) + " --stroke " + quoted(out));
    EXPECT_EQ(run.status, 0) << screen << "\n" << run.out;
    EXPECT_NE(run.out.find("result: win level=1"), std::string::npos) << screen << "\n" << run.out;
  }
}

TEST(SolveCommand, SearchesTheLevelFileItIsGiven) {
  testing_support::TempDir dir;
  // An unwinnable level file stays unsolved: a search that played the
  // numbered level 1 instead would solve it at once.
  const fs::path unwinnable = fs::path(DRAWGUARD_FIXTURE_DIR) / "leveltools" / "unwinnable.json";
  const auto none = runTool("solve --file " + quoted(unwinnable) + " --budget 3 --jobs 4 --out " +
                            quoted(dir.path() / "none.json"));
  EXPECT_EQ(none.status, 1) << none.out;
  EXPECT_NE(none.out.find("not solved"), std::string::npos) << none.out;

  const fs::path level = dir.path() / "mine.json";
  fs::copy_file(fs::path(DRAWGUARD_ASSET_DIR) / "Level" / "Level 2.json", level);
  const fs::path out = dir.path() / "mine.solution.json";
  const auto solve = runTool("solve --file " + quoted(level) + " --budget 120 --jobs 4 --seed 3 --out " + quoted(out));
  ASSERT_EQ(solve.status, 0) << solve.out;
  const auto run = runTool("run --file " + quoted(level) + " --stroke " + quoted(out));
  EXPECT_NE(run.out.find("result: win file="), std::string::npos) << run.out;
}

// Level 1 of the copy cannot be lost (no hazard, and the survival time is
// over before a stroke could fall on the character); level 2 cannot be won
// (no ground: everything falls out of the level).
class FixtureLevels : public ::testing::Test {
 protected:
  FixtureLevels() {
    fs::copy(DRAWGUARD_ASSET_DIR, assets.path(), fs::copy_options::recursive);
    for (const auto& entry : fs::directory_iterator(assets.path() / "Level")) fs::remove(entry.path());
    const fs::path fixtures = fs::path(DRAWGUARD_FIXTURE_DIR) / "leveltools";
    fs::copy_file(fixtures / "unlosable.json", assets.path() / "Level" / "Level 1.json");
    fs::copy_file(fixtures / "unwinnable.json", assets.path() / "Level" / "Level 2.json");
  }
  std::string assetsArg() const { return " --assets " + quoted(assets.path()); }
  testing_support::TempDir assets;
};

// The table line of one level: "2      none      1.000 ...".
std::string row(const std::string& table, int level) {
  std::istringstream in(table);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(std::to_string(level) + " ", 0) == 0) return line;
  return {};
}

TEST_F(FixtureLevels, AnUnlosableLevelScoresOneAndAnUnwinnableOneZero) {
  const auto rate = runTool("rate --samples 60 --jobs 4 --search-budget 4" + assetsArg(), false);
  ASSERT_EQ(rate.status, 0) << rate.out;
  EXPECT_NE(row(rate.out, 1).find(" 1.000 "), std::string::npos) << rate.out;
  EXPECT_NE(row(rate.out, 1).find("none "), std::string::npos) << "no hazards\n" << rate.out;
  EXPECT_NE(row(rate.out, 2).find(" 0.000 "), std::string::npos) << rate.out;
  EXPECT_NE(row(rate.out, 2).find("none in "), std::string::npos) << "never solved\n" << rate.out;

  testing_support::TempDir dir;
  const auto solve = runTool("solve --level 2 --budget 3 --jobs 4 --out " + quoted(dir.path() / "x.json") + assetsArg());
  EXPECT_EQ(solve.status, 1) << solve.out;
  EXPECT_NE(solve.out.find("level 2: not solved"), std::string::npos) << solve.out;
  EXPECT_FALSE(fs::exists(dir.path() / "x.json"));
}

TEST_F(FixtureLevels, StoppingTheSearchEndsItsAttemptsAndLeavesNoDataFolder) {
  testing_support::TempDir tmp;
  // The attempts' data folders go under TMPDIR: a folder of this test's own.
  const std::string script = "TMPDIR=" + quoted(tmp.path()) + " '" + DRAWGUARD_BINARY +
                             "' solve --level 2 --budget 600 --jobs 3" + assetsArg() +
                             " --out " + quoted(tmp.path() / "x.json") +
                             " & pid=$!; n=0;"
                             // Stop it while its attempts run: once their first data folder exists.
                             " while [ -z \"$(ls " + quoted(tmp.path()) + ")\" ] && [ $n -lt 300 ]; do sleep 0.1; n=$((n+1)); done;"
                             " sleep 0.5; kill -TERM $pid; wait $pid; echo status=$?";
  const auto r = leveltools_test::runShell(script);
  EXPECT_NE(r.out.find("not solved (stopped)"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("status=1"), std::string::npos) << r.out;
  EXPECT_TRUE(fs::is_empty(tmp.path())) << "an attempt's data folder was left behind";
}

TEST(RateCommand, TheSameSeedGivesTheSameTableAndThePlotIsAPicture) {
  testing_support::TempDir dir;
  const std::string args = "rate --level 1 --samples 24 --search-budget 60 --seed 9";
  const auto first = runTool(args + " --jobs 4 --plot " + quoted(dir.path() / "d.png"), false);
  const auto second = runTool(args + " --jobs 3", false);
  ASSERT_EQ(first.status, 0) << first.out;
  EXPECT_EQ(first.out, second.out);
  EXPECT_NE(row(first.out, 1).find("Rock"), std::string::npos) << first.out;

  std::ifstream png(dir.path() / "d.png", std::ios::binary);
  std::string magic(8, '\0');
  png.read(magic.data(), 8);
  EXPECT_EQ(magic, "\x89PNG\r\n\x1a\n");

  const auto json = runTool(args + " --jobs 4 --json", false);
  EXPECT_NE(json.out.find("\"winShare\""), std::string::npos) << json.out;
}

TEST(LevelToolsCommands, BadInputIsAUsageFaultWithAClearMessage) {
  struct Case {
    const char* args;
    const char* message;
  };
  for (const Case& c : {Case{"solve --level 999 --budget 5", "no level 999"},
                        Case{"solve --level 1 --budget -1", "--budget must be"},
                        Case{"solve --level 1 --budget 0", "--budget must be"},
                        Case{"solve --budget 5", "--level N or --file FILE is required"},
                        Case{"solve --level 1 --file x.json", "--level and --file cannot go together"},
                        Case{"solve --file /nonexistent/level.json", "cannot be read"},
                        Case{"rate --samples 0", "--samples must be 1 or more"},
                        Case{"rate --samples -3", "--samples must be 1 or more"},
                        Case{"rate --level 999", "no level 999"},
                        Case{"rate --level 1 --jobs -2", "--jobs must be"}}) {
    const auto r = runTool(c.args);
    EXPECT_EQ(r.status, 2) << c.args << "\n" << r.out;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << c.args << "\n" << r.out;
  }
}

}  // namespace
