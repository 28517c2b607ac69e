#pragma once
// Runs the drawguard binary with arguments and collects its exit status and output.
#include <string>

#include "support/shell_run.h"

namespace leveltools_test {

using ToolRun = testing_support::ShellRun;
using testing_support::runShell;

// `withStderr` false keeps only standard output (a table that must repeat
// exactly, without the timing lines written to stderr).
inline ToolRun runTool(const std::string& args, bool withStderr = true) {
  return testing_support::runGame(args, withStderr);
}

}  // namespace leveltools_test
