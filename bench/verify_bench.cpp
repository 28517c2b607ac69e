// The real `drawguard verify --jobs 1` command, as a user runs it: a process
// of its own, every shipped level with and without its solution. Reports the
// simulated seconds of its table per wall-clock second of the whole command.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

fs::path gameBinary() {
  std::error_code ec;
  return fs::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "app" / "drawguard";
}

void BM_VerifyCommand(benchmark::State& state) {
  const std::string command = "'" + gameBinary().string() + "' verify --jobs 1 2>/dev/null";
  double simulated = 0, wall = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    FILE* out = popen(command.c_str(), "r");
    if (!out) {
      state.SkipWithError("cannot run drawguard");
      return;
    }
    // Table rows: "<level> <with> <without> <seconds>s": the last field is the level's simulated time.
    char line[512];
    while (std::fgets(line, sizeof line, out)) {
      std::string text(line);
      if (text.empty() || text[0] < '0' || text[0] > '9') continue;
      const size_t end = text.find_last_of('s');
      const size_t start = text.find_last_of(' ', end);
      if (end == std::string::npos || start == std::string::npos) continue;
      simulated += std::atof(text.substr(start + 1, end - start - 1).c_str());
    }
    const int status = pclose(out);
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (status != 0) {
      state.SkipWithError("drawguard verify failed");
      return;
    }
  }
  state.counters["sim_s_per_wall_s"] = wall > 0 ? simulated / wall : 0;
}
BENCHMARK(BM_VerifyCommand)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

}  // namespace
