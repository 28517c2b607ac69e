#pragma once
// Runs a command line through the shell and keeps its exit status and what
// it printed: how the tests drive the executables as a user would.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace testing_support {

struct ShellRun {
  int status = -1;  // the exit status; -1 when it did not exit by itself
  std::string out;  // standard output (with standard error where the command line joins it)
};

inline ShellRun runShell(const std::string& cmd) {
  ShellRun r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf{};
  for (size_t n; (n = fread(buf.data(), 1, buf.size(), p)) > 0;) r.out.append(buf.data(), n);
  const int raw = pclose(p);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return r;
}

#ifdef DRAWGUARD_BINARY
// `drawguard ARGS`, with standard error joined to the output unless
// `withStderr` is false (a table that must repeat exactly, without timings).
// `env` goes before the command ("SDL_VIDEODRIVER=dummy", say).
inline ShellRun runGame(const std::string& args, bool withStderr = true, const std::string& env = "") {
  return runShell(env + (env.empty() ? "'" : " '") + DRAWGUARD_BINARY + "' " + args +
                  (withStderr ? " 2>&1" : " 2>/dev/null"));
}
#endif

}  // namespace testing_support
