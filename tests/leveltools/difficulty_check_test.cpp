// scripts/difficulty over a rate table: a set whose difficulty rises passes,
// and each way a level set can fail the curve is named in the message.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/shell_run.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Feeds made-up rate tables to the difficulty script and judges its exit status and printed text.
// Each case starts from the same passing table, changes it in one way, and has it written as JSON
// into a fresh folder that also holds the stored solutions. The script then runs in a shell
// against that folder, so the shipped levels play no part in the result.
struct Row {
  int level;
  double share;
  std::vector<std::string> hazards{"Rock"};
  bool solved = true;
};

// Seventy levels: the first ten as easy as the shipped ones, then a share
// that falls by a little each level.
std::vector<Row> risingSet() {
  std::vector<Row> rows;
  const double first[] = {0.14, 0.18, 0.17, 0.11, 0.06, 0.15, 0.06, 0.12, 0.10, 0.0};
  for (int l = 1; l <= 10; ++l) rows.push_back({l, first[l - 1]});
  // Falls in a straight line from about 0.108 at level 11 through 0.055 at level 40 to 0 at level
  // 70.
  for (int l = 11; l <= 70; ++l) rows.push_back({l, 0.11 * (70 - l) / 60.0});
  // Puts the Bee in six levels, one more than the five that get the Spinner refused below. Level l
  // sits at index l - 1.
  for (int l = 20; l <= 70; l += 10) rows[l - 1].hazards.push_back("Bee");
  return rows;
}

testing_support::ShellRun check(const std::vector<Row>& rows, const testing_support::TempDir& dir) {
  nlohmann::json doc = nlohmann::json::array();
  // The win count is cut to a whole number while winShare keeps the exact value: 0.055 of 300
  // samples is 16.5 and is written as 16. An unsolved level has null for its attempts.
  for (const Row& r : rows) {
    doc.push_back({{"level", r.level},
                   {"hazards", r.hazards},
                   {"samples", 300},
                   {"wins", static_cast<int>(r.share * 300)},
                   {"winShare", r.share},
                   {"winShareLow", 0.0},
                   {"winShareHigh", r.share + 0.03},
                   {"unstarted", 0},
                   {"attemptsToSolve", r.solved ? nlohmann::json(10) : nlohmann::json(nullptr)},
                   {"searchAttempts", 100}});
  }
  dir.write("rate.json", doc.dump());
  const fs::path script = fs::path(DRAWGUARD_ASSET_DIR).parent_path() / "scripts" / "difficulty";
  // Error output is merged into the captured text, so a message is found whichever stream it goes
  // to.
  return testing_support::runShell("python3 '" + script.string() + "' --from '" + (dir.path() / "rate.json").string() +
                                   "' --assets '" + dir.path().string() + "' 2>&1");
}

TEST(DifficultyCheck, PassesARisingSetAndNamesEachFault) {
  struct Case {
    const char* name;
    std::function<void(std::vector<Row>&)> change;
    const char* expected;  // empty: the check passes
  };
  const Case cases[] = {
      {"rising", [](std::vector<Row>&) {}, ""},
      {"as easy as level 2", [](std::vector<Row>& rows) { rows[11].share = 0.18; }, "level 12 wins for 0.180"},
      {"a run of easy levels",
       [](std::vector<Row>& rows) {
         // These levels otherwise lie between about 0.046 and 0.029.
         for (int l = 45; l <= 54; ++l) rows[l - 1].share = 0.09;
       },
       "median win share"},
      {"a kind in five levels",
       [](std::vector<Row>& rows) {
         for (int l = 31; l <= 35; ++l) rows[l - 1].hazards.push_back("Spinner");
       },
       "Spinner is set in only 5 levels"},
      {"unsolved without a stored solution", [](std::vector<Row>& rows) { rows[64].solved = false; },
       "level 65: the search found no winning stroke"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TempDir dir;
    for (int l = 1; l <= 70; ++l) {
      // Level 65 has no stored solution in any case. It passes while its row says the search
      // solved it, and fails once the last case takes that away.
      if (l != 65) dir.write("solutions/Level " + std::to_string(l) + ".json", "{}");
    }
    std::vector<Row> rows = risingSet();
    c.change(rows);
    const auto run = check(rows, dir);
    if (std::string(c.expected).empty()) {
      EXPECT_EQ(run.status, 0) << run.out;
      EXPECT_NE(run.out.find("rises over all 70 levels"), std::string::npos) << run.out;
    } else {
      // Python also exits with 1 on an uncaught exception, so the message has to match as well.
      EXPECT_EQ(run.status, 1) << run.out;
      EXPECT_NE(run.out.find(c.expected), std::string::npos) << run.out;
    }
  }
}

}  // namespace
