// Peak memory (resident set) of the game as a player's machine sees it: the
// drawguard executable in a process of its own, measured by the kernel when
// it ends. Headless: `drawguard run` of the heaviest level with its solution
// and the result screens. Play window: `drawguard play` at the same level with
// the same solution replayed, for 8 s of wall time: the same content on the
// screen, the figure a screenshot should stay within. Screenshot: `drawguard
// screenshot` of the same level 8 game seconds in (480 frames drawn). Both on
// a private Xvfb display (software OpenGL).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "bench_display.h"

namespace {

namespace fs = std::filesystem;

constexpr int kLevel = 49;

// The game built beside this benchmark: <build>/app/drawguard.
fs::path gameBinary() {
  std::error_code ec;
  return fs::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "app" / "drawguard";
}

// Runs the game with `args` (output discarded); the child's peak resident
// set in MiB, or a negative number when it could not run or failed. With
// `stopAfter` seconds, a game that runs until closed is ended (SIGTERM) then.
double peakMegabytes(const std::vector<std::string>& args, double stopAfter = 0) {
  const std::string binary = gameBinary().string();
  std::vector<char*> argv{const_cast<char*>(binary.c_str())};
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  rusage usage{};
  if (stopAfter > 0) {
    usleep(static_cast<useconds_t>(stopAfter * 1e6));
    if (waitpid(pid, &status, WNOHANG) == pid) return -1;  // it ended by itself: a failure
    kill(pid, SIGTERM);
    // Wait (up to 5 s) for it to end, leaving it to wait4 to collect.
    for (int i = 0; i < 50; ++i) {
      siginfo_t info{};
      if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid) break;
      usleep(100000);
    }
    kill(pid, SIGKILL);  // in case it does not end on its own
    if (wait4(pid, &status, 0, &usage) != pid) return -1;
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
  }
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB
}

std::string solution() {
  return (fs::path(DRAWGUARD_ASSET_DIR) / "solutions" / ("Level " + std::to_string(kLevel) + ".json")).string();
}

void BM_PeakMemoryHeadless(benchmark::State& state) {
  double mb = -1;
  for (auto _ : state)
    mb = peakMegabytes({"run", "--level", std::to_string(kLevel), "--stroke", solution(), "--linger", "6"});
  if (mb < 0) state.SkipWithError(("cannot run " + gameBinary().string()).c_str());
  state.counters["peak_rss_mb"] = mb;
}
BENCHMARK(BM_PeakMemoryHeadless)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

void BM_PeakMemoryPlayWindow(benchmark::State& state) {
  BenchDisplay display;
  if (!display.ok()) {
    state.SkipWithError(display.error().c_str());
    return;
  }
  const fs::path data = fs::temp_directory_path() / ("drawguard-bench-play-" + std::to_string(getpid()));
  double mb = -1;
  for (auto _ : state)
    mb = peakMegabytes({"play", "--level", std::to_string(kLevel), "--size", "540x960", "--data-dir", data.string(),
                        "--stroke", solution()},
                       8);
  std::error_code ec;
  fs::remove_all(data, ec);
  if (mb < 0) state.SkipWithError("the play window did not run");
  state.counters["peak_rss_mb"] = mb;
}
BENCHMARK(BM_PeakMemoryPlayWindow)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

void BM_PeakMemoryWindow(benchmark::State& state) {
  BenchDisplay display;
  if (!display.ok()) {
    state.SkipWithError(display.error().c_str());
    return;
  }
  const fs::path picture = fs::temp_directory_path() / ("drawguard-bench-" + std::to_string(getpid()) + ".png");
  double mb = -1;
  for (auto _ : state)
    mb = peakMegabytes({"screenshot", "--level", std::to_string(kLevel), "--stroke", solution(), "--at", "8", "--size",
                        "540x960", "--out", picture.string()});
  std::error_code ec;
  fs::remove(picture, ec);
  if (mb < 0) state.SkipWithError("the window run failed");
  state.counters["peak_rss_mb"] = mb;
}
BENCHMARK(BM_PeakMemoryWindow)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

}  // namespace
