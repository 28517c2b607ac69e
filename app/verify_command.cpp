#include "verify_command.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "command_support.h"
#include "engine/assets/fields.h"
#include "engine/assets/stroke_file.h"
#include "harness/attempt_runner.h"

namespace fs = std::filesystem;

namespace {

// A short stroke high in the left corner, clear of every level's content:
// it only starts the attempt, then falls away harmlessly. It sits between the
// menu's settings button (above) and its level badge and start hint (to the
// right and below), where a touch reaches the drawing plane; a touch on the
// menu would not start the attempt at all. It is kept in design pixels,
// which follow the screen as the menu does, so it finds the gap on any screen.
engine::StrokeFile farStroke() {
  engine::StrokeFile s;
  s.version = engine::StrokeFile::kDesignPixels;
  s.interval = 0.04;
  for (int i = 0; i <= 8; ++i) s.points.push_back({30.0f + 10.0f * static_cast<float>(i), 170.0f});
  return s;
}

struct ScreenSize {
  int width, height;
  std::string name() const { return fmt::format("{}x{}", width, height); }
  auto operator<=>(const ScreenSize&) const = default;
};

struct Job {
  int level;
  ScreenSize screen;
  bool withSolution;
};

struct RunResult {
  std::string outcome = "?";  // win, lose, none, or "fault"
  std::string cause;
  double simulated = 0;
  std::string fault;
};

// Runs one attempt in a child process so that levels cannot disturb each
// other (each attempt has the whole static state of a fresh run) and a crash
// is reported instead of taking the check down. The child writes one line.
struct Child {
  pid_t pid = -1;
  int fd = -1;
  Job job;
  std::string out;
};

std::string runInChild(const Job& job, const fs::path& assets, double maxSeconds) {
  fs::path dataDir = fs::temp_directory_path() / fmt::format("drawguard-verify-{}-{}-{}-{}", getpid(), job.level,
                                                             job.screen.name(), job.withSolution ? "with" : "without");
  fs::remove_all(dataDir);
  fs::create_directories(dataDir);
  AttemptSetup setup;
  setup.level = job.level;
  setup.dataDir = dataDir;
  setup.maxSeconds = maxSeconds;
  setup.assetRoot = assets;
  setup.screenWidth = job.screen.width;
  setup.screenHeight = job.screen.height;
  std::string line;
  try {
    if (job.withSolution) {
      auto file = assets / "solutions" / fmt::format("Level {}.json", job.level);
      setup.stroke = engine::loadStrokeFile(file);
    } else {
      setup.stroke = farStroke();
    }
    AttemptReport r = runAttempt(setup);
    if (!r.ok()) {
      line = "fault\t" + r.assetErrors.front();
    } else {
      line = fmt::format("{}\t{}\t{:.2f}", AttemptOutcome::name(r.result), r.cause, r.simulatedSeconds);
    }
  } catch (const engine::AssetError& e) {
    line = std::string("fault\t") + e.what();
  }
  fs::remove_all(dataDir);
  for (char& c : line)
    if (c == '\n') c = ' ';
  return line + "\n";
}

RunResult parseChild(const Child& c, int status) {
  RunResult r;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    r.outcome = "fault";
    r.fault = WIFSIGNALED(status) ? fmt::format("crashed (signal {})", WTERMSIG(status)) : "failed";
    return r;
  }
  std::vector<std::string> parts;
  size_t start = 0;
  std::string text = c.out.substr(0, c.out.find('\n'));
  while (true) {
    size_t tab = text.find('\t', start);
    parts.push_back(text.substr(start, tab - start));
    if (tab == std::string::npos) break;
    start = tab + 1;
  }
  if (parts.size() >= 2 && parts[0] == "fault") {
    r.outcome = "fault";
    r.fault = parts[1];
  } else if (parts.size() == 3) {
    r.outcome = parts[0];
    r.cause = parts[1];
    r.simulated = std::atof(parts[2].c_str());
  } else {
    r.outcome = "fault";
    r.fault = "no result from the run";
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
  // Progress goes to stdout, except with JSON there, where a terminal still
  // sees the bar on stderr and a pipe sees nothing but the objects.
  Progress(int total, bool json) : total_(total), json_(json), tty_(isatty(json ? STDERR_FILENO : STDOUT_FILENO)) {}
  void step(const Job& job, const RunResult& r) {
    ++done_;
    if (json_ && !tty_) return;
    FILE* out = json_ ? stderr : stdout;
    if (tty_) {
      const int width = 30;
      int filled = total_ ? done_ * width / total_ : width;
      std::fprintf(out, "\r[%s%s] %d/%d runs", std::string(filled, '#').c_str(),
                   std::string(width - filled, '.').c_str(), done_, total_);
      if (done_ == total_) std::fprintf(out, "\n");
    } else {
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
    if (!parseScreenSize(text.substr(start, comma - start), s.width, s.height)) return false;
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
    for (int i = 1; i <= levels; ++i) which.push_back(i);
  }
  if (which.empty()) {
    std::fprintf(stderr, "drawguard: no levels found under %s\n", (assets / "Level").string().c_str());
    return 2;
  }
  std::deque<Job> queue;
  for (int l : which)
    for (const ScreenSize& screen : screens) {
      queue.push_back({l, screen, true});
      queue.push_back({l, screen, false});
    }
  const int jobs = options.jobs > 0 ? options.jobs : std::max(1u, std::thread::hardware_concurrency());
  Progress progress(static_cast<int>(queue.size()), options.json);
  std::map<std::tuple<int, ScreenSize, bool>, RunResult> results;
  std::vector<Child> running;
  std::fflush(stdout);

  while (!queue.empty() || !running.empty()) {
    while (!queue.empty() && static_cast<int>(running.size()) < jobs) {
      Job job = queue.front();
      queue.pop_front();
      int fds[2];
      if (pipe(fds) != 0) {
        std::perror("drawguard: pipe");
        return 2;
      }
      pid_t pid = fork();
      if (pid == 0) {
        close(fds[0]);
        std::string line = runInChild(job, assets, options.maxSeconds);
        ssize_t ignored = write(fds[1], line.data(), line.size());
        (void)ignored;
        _exit(0);
      }
      close(fds[1]);
      running.push_back({pid, fds[0], job, {}});
    }
    std::vector<pollfd> polls;
    for (auto& c : running) polls.push_back({c.fd, POLLIN, 0});
    poll(polls.data(), polls.size(), 1000);
    for (size_t i = 0; i < running.size();) {
      Child& c = running[i];
      char buf[512];
      ssize_t n = (polls[i].revents & (POLLIN | POLLHUP)) ? read(c.fd, buf, sizeof buf) : -1;
      if (n > 0) {
        c.out.append(buf, static_cast<size_t>(n));
        ++i;
        continue;
      }
      if (n == 0) {
        close(c.fd);
        int status = 0;
        waitpid(c.pid, &status, 0);
        RunResult r = parseChild(c, status);
        progress.step(c.job, r);
        results[{c.job.level, c.job.screen, c.job.withSolution}] = r;
        running.erase(running.begin() + static_cast<long>(i));
        polls.erase(polls.begin() + static_cast<long>(i));
        continue;
      }
      ++i;
    }
  }

  // A level passes when it passes on every screen.
  int failures = 0;
  if (!options.json) std::printf("\n%-7s %-11s %-22s %-22s %10s\n", "level", "screen", "with solution", "without", "simulated");
  for (int l : which) {
    bool levelPass = true;
    for (const ScreenSize& screen : screens) {
      const RunResult& a = results[{l, screen, true}];
      const RunResult& b = results[{l, screen, false}];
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
  const int passed = static_cast<int>(which.size()) - failures;
  if (options.json)
    std::printf("%s\n", nlohmann::ordered_json({{"passed", passed}, {"failed", failures}}).dump().c_str());
  else
    std::printf("%d passed, %d failed\n", passed, failures);
  return failures == 0 ? 0 : 1;
}
