/*
 * Plays attempts in parallel child processes and gathers their reports in the order of the setups.
 * For each setup judge() makes a data folder and a pipe and forks; the child plays, writes one
 * tab-separated line and exits. The parent polls the pipes, collects the text, and takes the end
 * of a pipe as the sign to reap that child and parse its line. A signal handler shares one
 * process-wide flag with the loops, which on a stop fall through to killing whatever still runs.
 */
#include "leveltools/forked_attempt_judge.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <fmt/format.h>

#include "engine/assets/fields.h"

namespace leveltools {

namespace fs = std::filesystem;

namespace {

// Written by the signal handler, hence the type, and shared by all judges in the process. The
// handler sets the flag and leaves the work to judge(), as very little may be done inside a
// handler.
volatile sig_atomic_t gStop = 0;
struct sigaction gOldInt, gOldTerm;

void onStopSignal(int) { gStop = 1; }

// `index` is the setup's place in the input, needed because children finish in any order.
struct Running {
  size_t index;
  pid_t pid;
  int fd;
  fs::path dataDir;
  std::string out;
};

// The child's one line: result, cause, time, simulated seconds, fault.
std::string reportLine(const AttemptReport& r) {
  // The first fault alone crosses the pipe. Tabs and newlines in it become spaces because they
  // separate the fields and end the line.
  std::string fault = r.assetErrors.empty() ? "" : r.assetErrors.front();
  for (char& c : fault)
    if (c == '\n' || c == '\t') c = ' ';
  // 17 significant digits bring a double back unchanged through the text.
  return fmt::format("{}\t{}\t{:.17g}\t{:.17g}\t{}\n", static_cast<int>(r.result), r.cause, r.time,
                     r.simulatedSeconds, fault);
}

AttemptReport fault(std::string what) {
  AttemptReport r;
  r.assetErrors.push_back(std::move(what));
  return r;
}

AttemptReport parseReport(const std::string& out, int status) {
  // The exit status is looked at before the text, so half a line from a crashed child is not taken
  // for a result.
  if (WIFSIGNALED(status)) return fault(fmt::format("the attempt crashed (signal {})", WTERMSIG(status)));
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return fault("the attempt failed");
  std::vector<std::string> parts;
  const std::string text = out.substr(0, out.find('\n'));
  size_t start = 0;
  while (true) {
    const size_t tab = text.find('\t', start);
    parts.push_back(text.substr(start, tab == std::string::npos ? tab : tab - start));
    if (tab == std::string::npos) break;
    start = tab + 1;
  }
  // Four tabs make five fields; an empty fault still counts as the fifth, so a clean attempt
  // passes this test.
  if (parts.size() != 5) return fault("no result from the attempt");
  AttemptReport r;
  r.result = static_cast<AttemptResult>(std::atoi(parts[0].c_str()));
  r.cause = parts[1];
  r.time = std::atof(parts[2].c_str());
  r.simulatedSeconds = std::atof(parts[3].c_str());
  if (!parts[4].empty()) r.assetErrors.push_back(parts[4]);
  return r;
}

// The attempts' data folders are thrown away afterwards, so they go where
// writing costs no disk: the memory-backed /dev/shm when the system has one
// (an attempt's settings database then never waits on a disk flush).
// TMPDIR, when set, is honoured instead.
fs::path attemptFolderRoot() {
  const char* tmpdir = std::getenv("TMPDIR");
  std::error_code ec;
  if ((!tmpdir || !*tmpdir) && fs::is_directory("/dev/shm", ec) && access("/dev/shm", W_OK) == 0) return "/dev/shm";
  return fs::temp_directory_path();
}

[[noreturn]] void runChild(AttemptSetup setup, const fs::path& dataDir, int fd) {
  // The fork inherits the parent's handlers, which would merely set the child's own copy of the
  // flag. With the defaults back, a signal ends the child.
  signal(SIGINT, SIG_DFL);
  signal(SIGTERM, SIG_DFL);
  setup.dataDir = dataDir;
  AttemptReport r;
  try {
    r = runAttempt(setup);
  } catch (const std::exception& e) {
    r = fault(e.what());
  }
  const std::string line = reportLine(r);
  ssize_t ignored = write(fd, line.data(), line.size());
  (void)ignored;
  // Leaves without running exit handlers or flushing stdio buffers, both of which are copies of
  // the parent's.
  _exit(0);
}

}  // namespace

// At least one job: with zero, judge() would start no child and wait without end.
ForkedAttemptJudge::ForkedAttemptJudge(int jobs) : jobs_(std::max(1, jobs)) {
  // A stop asked of an earlier judge does not carry over to this one.
  gStop = 0;
  struct sigaction sa {};
  sa.sa_handler = onStopSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;  // no restart: poll returns at once on a signal
  sigaction(SIGINT, &sa, &gOldInt);
  sigaction(SIGTERM, &sa, &gOldTerm);
}

ForkedAttemptJudge::~ForkedAttemptJudge() {
  sigaction(SIGINT, &gOldInt, nullptr);
  sigaction(SIGTERM, &gOldTerm, nullptr);
}

bool ForkedAttemptJudge::stopRequested() const { return gStop != 0; }

std::vector<AttemptReport> ForkedAttemptJudge::judge(const std::vector<AttemptSetup>& setups) {
  // Filled in advance, so that setups not reached before a stop already carry their fault.
  std::vector<AttemptReport> reports(setups.size(), fault("stopped before the attempt ran"));
  std::vector<Running> running;
  size_t next = 0;
  auto finish = [&](size_t i, const AttemptReport& r) {
    Running& c = running[i];
    close(c.fd);
    std::error_code ec;
    fs::remove_all(c.dataDir, ec);
    reports[c.index] = r;
    // Moves later entries down by one, so callers must walk `running` from the back.
    running.erase(running.begin() + static_cast<long>(i));
  };

  const fs::path folderRoot = attemptFolderRoot();
  // Text still buffered here would be copied into the children and could be printed twice.
  std::fflush(stdout);
  std::fflush(stderr);
  while ((next < setups.size() || !running.empty()) && !gStop) {
    while (next < setups.size() && static_cast<int>(running.size()) < jobs_ && !gStop) {
      std::string dirTemplate = (folderRoot / "drawguard-attempt-XXXXXX").string();
      int fds[2];
      if (!mkdtemp(dirTemplate.data()) || pipe(fds) != 0) {
        reports[next++] = fault(fmt::format("cannot prepare the attempt: {}", std::strerror(errno)));
        continue;
      }
      const pid_t pid = fork();
      if (pid == 0) {
        close(fds[0]);
        runChild(setups[next], dirTemplate, fds[1]);
      }
      // The parent must drop its write end before the next fork; a copy held here or by a sibling
      // would keep the pipe from ever reporting its end.
      close(fds[1]);
      if (pid < 0) {
        close(fds[0]);
        std::error_code ec;
        fs::remove_all(dirTemplate, ec);
        reports[next++] = fault(fmt::format("cannot start the attempt: {}", std::strerror(errno)));
        continue;
      }
      running.push_back({next++, pid, fds[0], dirTemplate, {}});
    }
    std::vector<pollfd> polls;
    for (const auto& c : running) polls.push_back({c.fd, POLLIN, 0});
    // The 200 ms limit covers a signal that lands between the test of gStop and the poll; the loop
    // then sees the flag on its next turn.
    if (poll(polls.data(), polls.size(), 200) <= 0) continue;
    for (size_t i = running.size(); i-- > 0;) {
      if (!(polls[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buf[1024];
      const ssize_t n = read(running[i].fd, buf, sizeof buf);
      if (n > 0) {
        // A report may come in pieces, so the text is kept until a read brings nothing more.
        running[i].out.append(buf, static_cast<size_t>(n));
        continue;
      }
      int status = 0;
      waitpid(running[i].pid, &status, 0);
      finish(i, parseReport(running[i].out, status));
    }
  }
  // Asked to stop: end what still runs and leave no data folder behind.
  while (!running.empty()) {
    kill(running.back().pid, SIGKILL);
    // Waiting before finish() makes sure the child is gone before its folder is removed.
    waitpid(running.back().pid, nullptr, 0);
    finish(running.size() - 1, fault("stopped before the attempt ended"));
  }
  return reports;
}

}  // namespace leveltools
