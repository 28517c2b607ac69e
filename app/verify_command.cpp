#include "verify_command.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "engine/assets/fields.h"
#include "engine/assets/stroke_file.h"
#include "harness/attempt_runner.h"

namespace fs = std::filesystem;

namespace {

// Without protection: a stroke that only starts the attempt.
engine::StrokeFile farStroke() { return harmlessStroke(); }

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
  fs::path dataDir = fs::temp_directory_path() / fmt::format("drawguard-verify-{}-{}", getpid(), job.level);
  fs::remove_all(dataDir);
  fs::create_directories(dataDir);
  AttemptSetup setup;
  setup.level = job.level;
  setup.dataDir = dataDir;
  setup.maxSeconds = maxSeconds;
  setup.assetRoot = assets;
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
        results[{c.job.level, c.job.withSolution}] = r;
        running.erase(running.begin() + static_cast<long>(i));
        polls.erase(polls.begin() + static_cast<long>(i));
        continue;
      }
      ++i;
    }
  }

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
