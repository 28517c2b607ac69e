/*
 * Plays the chosen levels on the chosen screens twice, once with the stored solution and once with
 * a far stroke, and prints a table or JSON lines with a verdict. The jobs are built up front and
 * submitted to a pool of worker processes, and their results are collected by level, screen and
 * kind of stroke as they arrive. Printing starts only when the pool is empty, and goes by level
 * and screen, so the order of the report does not depend on which attempt ended first. A job that
 * cannot be set up gets its fault result without entering the pool.
 */
#include "verify_command.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "command_support.h"
#include "engine/assets/fields.h"
#include "engine/assets/stroke_file.h"
#include "harness/attempt_pool.h"
#include "harness/checked_screens.h"

namespace fs = std::filesystem;

namespace {

// One attempt to play; its three fields together are also the key under which its result is
// stored.
struct Job {
  int level;
  ScreenSize screen;
  bool withSolution;
};

// The starting outcome "?" is neither win nor lose, so a result that was never filled in cannot
// pass.
struct RunResult {
  std::string outcome = "?";  // win, lose, none, or "fault"
  std::string cause;
  double simulated = 0;
  std::string fault;
};

// The attempt of a job; a fault text instead when its stroke cannot be read.
std::optional<AttemptSetup> setupFor(const Job& job, const fs::path& assets, double maxSeconds, std::string& fault) {
  AttemptSetup setup;
  setup.level = job.level;
  setup.maxSeconds = maxSeconds;
  setup.assetRoot = assets;
  setup.screenWidth = job.screen.width;
  setup.screenHeight = job.screen.height;
  try {
    // Only a stored solution is read from disk here. An AssetError from it becomes this job's
    // fault, and the other jobs still run.
    setup.stroke = job.withSolution ? engine::loadStrokeFile(assets / "solutions" / fmt::format("Level {}.json", job.level))
                                    : farStroke();
  } catch (const engine::AssetError& e) {
    fault = e.what();
    return std::nullopt;
  }
  return setup;
}

RunResult resultOf(const PoolResult& done) {
  RunResult r;
  // Line breaks become spaces so that a cause or an asset error stays within its row of the table.
  auto oneLine = [](std::string text) {
    for (char& c : text)
      if (c == '\n') c = ' ';
    return text;
  };
  // A fault of the run itself comes first, since the report means something only when the attempt
  // was carried out; of several asset errors only the first is kept.
  if (!done.fault.empty()) {
    r.outcome = "fault";
    r.fault = done.fault;
  } else if (!done.report.ok()) {
    r.outcome = "fault";
    r.fault = oneLine(done.report.assetErrors.front());
  } else {
    r.outcome = AttemptOutcome::name(done.report.result);
    r.cause = oneLine(done.report.cause);
    // Rounded as the table shows it, so the sums match the per-attempt figures.
    r.simulated = std::round(done.report.simulatedSeconds * 100) / 100;
  }
  return r;
}

// The highest N of the "Level N.json" files: a gap below it is checked too
// (and reported as a fault) rather than silently ending the list.
int countLevels(const fs::path& assets) {
  int n = 0;
  std::error_code ec;
  // With the error code given, a missing folder yields an empty range instead of an exception, and
  // the count stays 0.
  for (const auto& entry : fs::directory_iterator(assets / "Level", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("Level ", 0) != 0 || entry.path().extension() != ".json") continue;
    const std::string digits = entry.path().stem().string().substr(6);
    // Digits only, and at most six of them, so that stoi can neither throw nor overflow: "Level
    // 12.json" counts as 12, "Level 12b.json" is skipped.
    if (digits.empty() || digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
    n = std::max(n, std::stoi(digits));
  }
  return n;
}

class Progress {
 public:
  // Progress goes to stdout, except with JSON there, where a terminal still
  // sees the bar on stderr and a pipe sees nothing but the objects.
  Progress(int total, bool json) : total_(total), json_(json), tty_(isatty(json ? STDERR_FILENO : STDOUT_FILENO)) {}
  void step(const Job& job, const RunResult& r) {
    ++done_;
    if (json_ && !tty_) return;
    FILE* out = json_ ? stderr : stdout;
    if (tty_) {
      const int width = 30;
      // Whole cells, rounded down: 45 of 120 runs fill 45 * 30 / 120 = 11 of the 30. The bar is
      // full only at the last run.
      int filled = total_ ? done_ * width / total_ : width;
      std::fprintf(out, "\r[%s%s] %d/%d runs", std::string(filled, '#').c_str(),
                   std::string(width - filled, '.').c_str(), done_, total_);
      if (done_ == total_) std::fprintf(out, "\n");
    } else {
      // Reached only without JSON, so stdout is the right stream; a pipe or a file gets one plain
      // line per run instead of a bar.
      std::printf("level %d on %s %s: %s\n", job.level, job.screen.name().c_str(),
                  job.withSolution ? "with solution" : "without", r.outcome.c_str());
    }
    std::fflush(out);
  }

 private:
  int total_;
  int done_ = 0;
  bool json_;
  bool tty_;
};

// "720x1280,1080x2340": every size at least 1x1, no size twice.
bool parseScreens(const std::string& text, std::vector<ScreenSize>& out) {
  size_t start = 0;
  while (true) {
    const size_t comma = text.find(',', start);
    ScreenSize s{};
    // For the last size comma is npos, and the huge length that results makes substr stop at the
    // end of the text.
    if (!parseScreenSize(text.substr(start, comma - start), s.width, s.height)) return false;
    // A repeated size would run the same attempts again and store them under the same keys.
    if (std::find(out.begin(), out.end(), s) == out.end()) out.push_back(s);
    if (comma == std::string::npos) return true;
    start = comma + 1;
  }
}

std::string shown(const RunResult& r) {
  return r.outcome == "fault" ? std::string("fault") : r.outcome + " (" + r.cause + ")";
}

nlohmann::ordered_json asJson(const RunResult& r) {
  nlohmann::ordered_json j = {{"result", r.outcome}};
  if (r.outcome == "fault") j["fault"] = r.fault;
  else j["cause"] = r.cause;
  return j;
}

}  // namespace

int verifyCommand(const VerifyOptions& options) {
  std::vector<ScreenSize> screens;
  if (!parseScreens(options.screens, screens))
    return usageFault("verify", fmt::format("--screens must look like 720x1280,1080x2340 (got \"{}\")", options.screens));
  if (!(options.maxSeconds > 0)) return usageFault("verify", "--max-seconds must be above 0");
  const fs::path assets = options.assetDir.empty() ? fs::path(DRAWGUARD_ASSET_DIR) : fs::path(options.assetDir);
  const int levels = countLevels(assets);
  std::vector<int> which;
  if (options.level > 0) {
    which.push_back(options.level);
  } else {
    // Numbers are taken from 1 up to the highest one found, not from the list of files, so a
    // missing level still gets its jobs.
    for (int i = 1; i <= levels; ++i) which.push_back(i);
  }
  if (which.empty()) {
    std::fprintf(stderr, "drawguard: no levels found under %s\n", (assets / "Level").string().c_str());
    return 2;
  }
  // Two jobs per level and screen: 10 levels on 3 screens make 60 runs, which is also the total of
  // the progress bar.
  std::deque<Job> queue;
  for (int l : which)
    for (const ScreenSize& screen : screens) {
      queue.push_back({l, screen, true});
      queue.push_back({l, screen, false});
    }
  const int jobs = options.jobs > 0 ? options.jobs : std::max(1u, std::thread::hardware_concurrency());
  Progress progress(static_cast<int>(queue.size()), options.json);
  std::map<std::tuple<int, ScreenSize, bool>, RunResult> results;
  // Output still in the buffer goes out before the pool is made; a forked process would inherit a
  // copy of it and could print it again.
  std::fflush(stdout);

  // Each attempt runs in a worker process, in a world of its own: levels
  // cannot disturb each other, and a crash is reported instead of taking the
  // check down.
  AttemptPool pool(jobs, assets);
  // Results come back with the id that submit gave, in whatever order the attempts end; this map
  // leads from the id to the job.
  std::map<int, Job> submitted;
  for (const Job& job : queue) {
    std::string fault;
    if (auto setup = setupFor(job, assets, options.maxSeconds, fault)) {
      submitted[pool.submit(*setup)] = job;
    } else {
      RunResult r;
      r.outcome = "fault";
      r.fault = fault;
      // Counted as a step as well, or the bar would never reach its total.
      progress.step(job, r);
      results[{job.level, job.screen, job.withSolution}] = r;
    }
  }
  while (auto done = pool.next()) {
    const Job& job = submitted.at(done->id);
    RunResult r = resultOf(*done);
    progress.step(job, r);
    results[{job.level, job.screen, job.withSolution}] = r;
  }
  // After an interruption the results are incomplete, so no table is printed; the status follows
  // the shell's habit, 130 for SIGINT.
  if (int sig = pool.interruptedBy()) return 128 + sig;

  // A level passes when it passes on every screen.
  int failures = 0;
  if (!options.json) std::printf("\n%-7s %-11s %-22s %-22s %10s\n", "level", "screen", "with solution", "without", "simulated");
  for (int l : which) {
    bool levelPass = true;
    for (const ScreenSize& screen : screens) {
      const RunResult& a = results[{l, screen, true}];
      const RunResult& b = results[{l, screen, false}];
      // Both halves are needed: a level that is also won by the far stroke fails, and so does one
      // where that attempt ends as "none" or in a fault.
      const bool pass = a.outcome == "win" && b.outcome == "lose";
      levelPass = levelPass && pass;
      if (options.json) {
        const nlohmann::ordered_json line = {{"level", l},
                                             {"screen", screen.name()},
                                             {"with_solution", asJson(a)},
                                             {"without", asJson(b)},
                                             {"simulated", std::round((a.simulated + b.simulated) * 10) / 10},
                                             {"pass", pass}};
        std::printf("%s\n", line.dump().c_str());
        continue;
      }
      std::printf("%-7d %-11s %-22s %-22s %9.1fs%s\n", l, screen.name().c_str(), shown(a).c_str(), shown(b).c_str(),
                  a.simulated + b.simulated, pass ? "" : "  FAIL");
      for (const RunResult* r : {&a, &b})
        if (!r->fault.empty()) std::printf("        %s\n", r->fault.c_str());
    }
    if (!levelPass) ++failures;
  }
  // Levels are counted here, not runs: with 10 levels, one that fails on two screens gives 9
  // passed and 1 failed.
  const int passed = static_cast<int>(which.size()) - failures;
  if (options.json)
    std::printf("%s\n", nlohmann::ordered_json({{"passed", passed}, {"failed", failures}}).dump().c_str());
  else
    std::printf("%d passed, %d failed\n", passed, failures);
  return failures == 0 ? 0 : 1;
}
