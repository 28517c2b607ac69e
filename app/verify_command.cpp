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
#include <vector>

#include <fmt/format.h>

#include "engine/assets/fields.h"
#include "engine/assets/stroke_file.h"
#include "harness/attempt_pool.h"

namespace fs = std::filesystem;

namespace {

struct Job {
  int level;
  bool withSolution;
};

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
  try {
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
  auto oneLine = [](std::string text) {
    for (char& c : text)
      if (c == '\n') c = ' ';
    return text;
  };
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
  for (const auto& entry : fs::directory_iterator(assets / "Level", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("Level ", 0) != 0 || entry.path().extension() != ".json") continue;
    const std::string digits = entry.path().stem().string().substr(6);
    if (digits.empty() || digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
    n = std::max(n, std::stoi(digits));
  }
  return n;
}

class Progress {
 public:
  explicit Progress(int total) : total_(total), tty_(isatty(STDOUT_FILENO)) {}
  void step(const Job& job, const RunResult& r) {
    ++done_;
    if (tty_) {
      const int width = 30;
      int filled = total_ ? done_ * width / total_ : width;
      std::printf("\r[%s%s] %d/%d runs", std::string(filled, '#').c_str(), std::string(width - filled, '.').c_str(),
                  done_, total_);
      if (done_ == total_) std::printf("\n");
    } else {
      std::printf("level %d %s: %s\n", job.level, job.withSolution ? "with solution" : "without", r.outcome.c_str());
    }
    std::fflush(stdout);
  }

 private:
  int total_;
  int done_ = 0;
  bool tty_;
};

}  // namespace

int verifyCommand(const VerifyOptions& options) {
  const fs::path assets = options.assetDir.empty() ? fs::path(DRAWGUARD_ASSET_DIR) : fs::path(options.assetDir);
  const int levels = countLevels(assets);
  std::vector<int> which;
  if (options.level > 0) {
    which.push_back(options.level);
  } else {
    for (int i = 1; i <= levels; ++i) which.push_back(i);
  }
  if (which.empty()) {
    std::fprintf(stderr, "drawguard: no levels found under %s\n", (assets / "Level").string().c_str());
    return 2;
  }
  std::deque<Job> queue;
  for (int l : which) {
    queue.push_back({l, true});
    queue.push_back({l, false});
  }
  const int jobs = options.jobs > 0 ? options.jobs : std::max(1u, std::thread::hardware_concurrency());
  Progress progress(static_cast<int>(queue.size()));
  std::map<std::pair<int, bool>, RunResult> results;
  std::fflush(stdout);

  // Each attempt runs in a worker process, in a world of its own: levels
  // cannot disturb each other, and a crash is reported instead of taking the
  // check down.
  AttemptPool pool(jobs, assets);
  std::map<int, Job> submitted;
  for (const Job& job : queue) {
    std::string fault;
    if (auto setup = setupFor(job, assets, options.maxSeconds, fault)) {
      submitted[pool.submit(*setup)] = job;
    } else {
      RunResult r;
      r.outcome = "fault";
      r.fault = fault;
      progress.step(job, r);
      results[{job.level, job.withSolution}] = r;
    }
  }
  while (auto done = pool.next()) {
    const Job& job = submitted.at(done->id);
    RunResult r = resultOf(*done);
    progress.step(job, r);
    results[{job.level, job.withSolution}] = r;
  }
  if (int sig = pool.interruptedBy()) return 128 + sig;

  int failures = 0;
  std::printf("\n%-7s %-22s %-22s %10s\n", "level", "with solution", "without", "simulated");
  for (int l : which) {
    const RunResult& a = results[{l, true}];
    const RunResult& b = results[{l, false}];
    bool pass = a.outcome == "win" && b.outcome == "lose";
    if (!pass) ++failures;
    auto show = [](const RunResult& r) { return r.outcome == "fault" ? std::string("fault") : r.outcome + " (" + r.cause + ")"; };
    std::printf("%-7d %-22s %-22s %9.1fs%s\n", l, show(a).c_str(), show(b).c_str(), a.simulated + b.simulated,
                pass ? "" : "  FAIL");
    for (const RunResult* r : {&a, &b})
      if (!r->fault.empty()) std::printf("        %s\n", r->fault.c_str());
  }
  std::printf("%d passed, %d failed\n", static_cast<int>(which.size()) - failures, failures);
  return failures == 0 ? 0 : 1;
}
