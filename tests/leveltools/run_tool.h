#pragma once
// Runs the drawguard binary with arguments and collects its exit status and output.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace leveltools_test {

struct ToolRun {
  int status = -1;
  std::string out;
};

// Runs a shell command line and collects what it prints to stdout.
inline ToolRun runShell(const std::string& cmd) {
  ToolRun r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf{};
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
  const int raw = pclose(p);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return r;
}

// `withStderr` false keeps only standard output (a table that must repeat
// exactly, without the timing lines written to stderr).
inline ToolRun runTool(const std::string& args, bool withStderr = true) {
  return runShell(std::string("'") + DRAWGUARD_BINARY + "' " + args + (withStderr ? " 2>&1" : " 2>/dev/null"));
}

}  // namespace leveltools_test
