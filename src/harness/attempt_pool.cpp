/*
 * Hands queued attempts to forked worker processes over socket pairs, one JSON line for each
 * request and one for each report. submit() only encodes and queues; next() does the rest in the
 * calling thread: it starts workers, dispatches to them, polls their sockets and turns reports and
 * worker deaths into results. A worker answers in the order it was asked, so the front of its
 * `sent` list is the attempt its next report line belongs to. Results that are ready are handed
 * out before more work is dispatched.
 */
#include "harness/attempt_pool.h"

#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <fmt/format.h>

#include "engine/assets/asset_db.h"
#include "engine/assets/fields.h"
#include "harness/run_state.h"

namespace fs = std::filesystem;

namespace {

// Shared by the whole process, since a handler can reach no pool object. The handler only stores
// the number; next() acts on it.
volatile sig_atomic_t g_signal = 0;

void noteSignal(int sig) { g_signal = sig; }

// SIGINT and SIGTERM noted (not fatal) while the pool waits; the old handlers come back after.
class SignalWatch {
 public:
  SignalWatch() {
    struct sigaction sa {};
    // The flags stay zero, without SA_RESTART, so a blocked call returns with EINTR and the loops
    // here have to handle that.
    sa.sa_handler = noteSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, &oldInt_);
    sigaction(SIGTERM, &sa, &oldTerm_);
  }
  ~SignalWatch() {
    sigaction(SIGINT, &oldInt_, nullptr);
    sigaction(SIGTERM, &oldTerm_, nullptr);
  }

 private:
  struct sigaction oldInt_ {}, oldTerm_ {};
};

// A stream socket may take only part of the text, so the loop goes on from `sent`. MSG_NOSIGNAL
// makes a closed peer a plain false; without it SIGPIPE would end the process.
bool sendAll(int fd, const std::string& text) {
  size_t sent = 0;
  while (sent < text.size()) {
    const ssize_t n = send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

// The data folder is left out because dispatch() adds it once the folder exists. dump() without an
// indent escapes line breaks inside strings, so the text is a single line, which the newline
// framing depends on.
std::string encodeSetup(const AttemptSetup& s) {
  engine::Json j = {{"level", s.level},
                    {"assetRoot", s.assetRoot.string()},
                    {"width", s.screenWidth},
                    {"height", s.screenHeight},
                    {"maxSeconds", s.maxSeconds},
                    {"lingerSeconds", s.lingerSeconds},
                    {"frameTime", s.frameTime},
                    {"levelFile", s.levelFile.string()}};
  if (s.stroke) {
    engine::Json points = engine::Json::array();
    for (engine::Vec2 p : s.stroke->points) points.push_back({p.x, p.y});
    j["stroke"] = {{"version", s.stroke->version},
                   {"interval", s.stroke->interval}, {"start", s.stroke->start}, {"hold", s.stroke->hold},
                   {"points", points}};
  }
  return j.dump();
}

// at() throws on a missing key, and workerLoop() turns that into a report with an asset error.
// Only the stroke may be absent.
AttemptSetup decodeSetup(const engine::Json& j) {
  AttemptSetup s;
  s.level = j.at("level").get<int>();
  s.assetRoot = j.at("assetRoot").get<std::string>();
  s.dataDir = j.at("dataDir").get<std::string>();
  s.scratchDataDir = true;  // the worker's own mkdtemp folder, removed after the attempt
  s.screenWidth = j.at("width").get<int>();
  s.screenHeight = j.at("height").get<int>();
  s.maxSeconds = j.at("maxSeconds").get<double>();
  s.lingerSeconds = j.at("lingerSeconds").get<double>();
  s.frameTime = j.at("frameTime").get<float>();
  s.levelFile = j.at("levelFile").get<std::string>();
  if (auto it = j.find("stroke"); it != j.end()) {
    engine::StrokeFile stroke;
    stroke.version = it->at("version").get<int>();
    stroke.interval = it->at("interval").get<double>();
    stroke.start = it->at("start").get<double>();
    stroke.hold = it->at("hold").get<double>();
    for (const auto& p : it->at("points")) stroke.points.push_back({p.at(0).get<float>(), p.at(1).get<float>()});
    s.stroke = std::move(stroke);
  }
  return s;
}

std::string encodeReport(const AttemptReport& r) {
  return engine::Json{{"result", AttemptOutcome::name(r.result)},
                      {"cause", r.cause},
                      {"time", r.time},
                      {"simulated", r.simulatedSeconds},
                      {"errors", r.assetErrors}}
      .dump();
}

AttemptReport decodeReport(const engine::Json& j) {
  AttemptReport r;
  const std::string result = j.at("result").get<std::string>();
  r.result = result == AttemptOutcome::name(AttemptResult::Win)    ? AttemptResult::Win
             : result == AttemptOutcome::name(AttemptResult::Lose) ? AttemptResult::Lose
                                                                   : AttemptResult::None;
  r.cause = j.at("cause").get<std::string>();
  r.time = j.at("time").get<double>();
  r.simulatedSeconds = j.at("simulated").get<double>();
  r.assetErrors = j.at("errors").get<std::vector<std::string>>();
  return r;
}

// A worker's life: request lines in (the next may wait while one runs), one
// report line out for each, until the parent closes.
[[noreturn]] void workerLoop(int fd) {
  // Lives across requests: one read may bring the end of this line and part or all of the next.
  std::string buffer;
  char chunk[4096];
  while (true) {
    size_t newline;
    while ((newline = buffer.find('\n')) == std::string::npos) {
      const ssize_t n = read(fd, chunk, sizeof chunk);
      if (n < 0 && errno == EINTR) continue;
      // Zero bytes mean the parent closed its end. _exit() skips the exit handlers and static
      // destructors inherited from the parent through the fork.
      if (n <= 0) _exit(0);
      buffer.append(chunk, static_cast<size_t>(n));
    }
    const std::string line = buffer.substr(0, newline);
    buffer.erase(0, newline + 1);
    AttemptReport report;
    try {
      report = runAttempt(decodeSetup(engine::Json::parse(line)));
    } catch (const std::exception& e) {
      // The error travels as an ordinary report, so the parent sees an attempt with asset errors
      // and not a fault, and the worker goes on.
      report = {};
      report.assetErrors = {e.what()};
    }
    if (!sendAll(fd, encodeReport(report) + "\n")) _exit(1);
  }
}

// Scratch data folders live in memory where the machine offers a shared-memory
// folder: the settings database of every attempt is made and removed there
// without touching a disk.
fs::path scratchRoot() {
  std::error_code ec;
  if (access("/dev/shm", W_OK | X_OK) == 0 && fs::is_directory("/dev/shm", ec)) return "/dev/shm";
  return fs::temp_directory_path();
}

std::string describeEnd(int status) {
  if (WIFSIGNALED(status)) return fmt::format("crashed (signal {})", WTERMSIG(status));
  return "failed";
}

}  // namespace

AttemptPool::AttemptPool(int jobs, fs::path assetRoot)
    : jobs_(std::max(1, jobs)), assetRoot_(std::move(assetRoot)), scratchRoot_(scratchRoot()) {
  // A signal that ended an earlier pool in this process must not end this one at its first next().
  g_signal = 0;
}

AttemptPool::~AttemptPool() { endAll(); }

int AttemptPool::submit(const AttemptSetup& setup) {
  AttemptSetup copy = setup;
  if (copy.assetRoot.empty()) copy.assetRoot = assetRoot_.empty() ? fs::path(DRAWGUARD_ASSET_DIR) : assetRoot_;
  // The id is the index into requests_, which never shrinks, so an attempt put back in the queue
  // can be encoded into a request again.
  const int id = static_cast<int>(requests_.size());
  requests_.push_back(encodeSetup(copy));
  queue_.push_back(id);
  return id;
}

bool AttemptPool::startWorker() {
  if (!preloaded_) {
    preloaded_ = true;
    engine::AssetDb::preload(assetRoot_.empty() ? fs::path(DRAWGUARD_ASSET_DIR) : assetRoot_);
  }
  int fds[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) return false;
  std::fflush(nullptr);  // nothing buffered is written twice
  settleBeforeFork();
  const pid_t pid = fork_ ? fork_() : fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    return false;
  }
  if (pid == 0) {
    // next() has installed noteSignal by now and the child inherits it. The worker loop never
    // looks at g_signal, so without the default action these signals would not stop a worker.
    signal(SIGINT, SIG_DFL);
    signal(SIGTERM, SIG_DFL);
    close(fds[0]);
    for (const Worker& w : workers_) close(w.toWorker);  // so each worker sees its own end
    workerLoop(fds[1]);
  }
  // The parent's copy of the worker's end has to go, or a dead worker would never show as end of
  // file on fds[0].
  close(fds[1]);
  Worker w;
  w.pid = pid;
  // One socket serves both directions, so both fields hold the same descriptor and it is closed
  // once, through toWorker.
  w.toWorker = w.fromWorker = fds[0];
  workers_.push_back(std::move(w));
  return true;
}

// Needs a non-empty queue. When no folder can be made, the attempt goes to ready_ as a fault and
// the worker's list is unchanged.
void AttemptPool::dispatch(Worker& w) {
  const int id = queue_.front();
  queue_.pop_front();
  std::string pattern = (scratchRoot_ / "drawguard-attempt-XXXXXX").string();
  // mkdtemp() writes the name it chose over the X's, so `pattern` is the real path from here on.
  if (!mkdtemp(pattern.data())) {
    PoolResult r;
    r.id = id;
    r.fault = std::string("cannot make a data folder: ") + std::strerror(errno);
    ready_.push_back(std::move(r));
    return;
  }
  // Noted before the send: if the worker dies meanwhile, the attempt is still on its list, to be
  // reported or requeued and its folder removed.
  w.sent.push_back({id, pattern});
  engine::Json request = engine::Json::parse(requests_[static_cast<size_t>(id)]);
  request["dataDir"] = pattern;
  // A failed send shows up as the worker's end on the next poll.
  sendAll(w.toWorker, request.dump() + "\n");
}

// Needs a non-empty `sent`. An empty line, passed when the worker is gone, fails to parse and so
// takes the fault path; the caller then replaces the text with how the worker ended.
PoolResult AttemptPool::finish(Worker& w, std::string line) {
  PoolResult r;
  r.id = w.sent.front().id;
  try {
    r.report = decodeReport(engine::Json::parse(line));
  } catch (const std::exception&) {
    r.fault = "no result from the run";
  }
  std::error_code ec;
  fs::remove_all(w.sent.front().dataDir, ec);
  w.sent.pop_front();
  return r;
}

// An idle worker leaves its read loop only when the socket closes, so close() must come before
// waitpid(), or both sides would wait forever. A busy one would first finish its attempts, hence
// the kill. The folders go last, when the worker can no longer write to them.
void AttemptPool::endWorker(Worker& w, bool kill) {
  if (kill) ::kill(w.pid, SIGKILL);
  close(w.toWorker);
  int status = 0;
  while (waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
  }
  for (const Sent& s : w.sent) {
    std::error_code ec;
    fs::remove_all(s.dataDir, ec);
  }
  w.sent.clear();
}

void AttemptPool::endAll() {
  for (Worker& w : workers_) endWorker(w, !w.sent.empty());
  workers_.clear();
}

std::optional<PoolResult> AttemptPool::next() {
  // A signal met while a result was being handed out (in the progress
  // callback) still ends the run here.
  SignalWatch watch;
  auto deliver = [&](PoolResult r) {
    ++done_;
    if (progress_) progress_(r, done_, static_cast<int>(requests_.size()));
    return r;
  };
  while (true) {
    // interrupted_ keeps its value, so later calls end here too. Results that were ready but not
    // yet handed out are dropped.
    if (g_signal || interrupted_) {
      if (!interrupted_) interrupted_ = g_signal;
      for (Worker& w : workers_) endWorker(w, true);
      workers_.clear();
      queue_.clear();
      ready_.clear();
      return std::nullopt;
    }
    if (!ready_.empty()) {
      PoolResult r = std::move(ready_.front());
      ready_.pop_front();
      return deliver(std::move(r));
    }
    // Idle workers take the queue's front; more workers start while the queue outgrows them.
    for (Worker& w : workers_)
      if (w.sent.empty() && !queue_.empty()) dispatch(w);
    // Each new worker takes an attempt at once, so two queued attempts with jobs_ at 4 start at
    // most two workers.
    while (!queue_.empty() && static_cast<int>(workers_.size()) < jobs_) {
      const int before = static_cast<int>(workers_.size());
      if (!startWorker()) {
        if (before > 0) break;  // go on with the workers there are
        PoolResult r;
        r.id = queue_.front();
        queue_.pop_front();
        // With no worker at all, only the front attempt becomes a fault; the next call tries to
        // start one again for the attempt behind it.
        r.fault = std::string("cannot start a worker process: ") + std::strerror(errno);
        ready_.push_back(std::move(r));
        break;
      }
      dispatch(workers_.back());
    }
    // With every worker started, each gets its next attempt while it runs one.
    if (static_cast<int>(workers_.size()) == jobs_)
      for (Worker& w : workers_)
        if (w.sent.size() == 1 && !queue_.empty()) dispatch(w);
    // A failed dispatch or start leaves its fault here; it is delivered before any wait in poll().
    if (!ready_.empty()) continue;
    bool busy = false;
    for (const Worker& w : workers_) busy = busy || !w.sent.empty();
    if (!busy) return std::nullopt;

    std::vector<pollfd> polls;
    for (const Worker& w : workers_) polls.push_back({w.fromWorker, POLLIN, 0});
    // A signal that lands between the check at the top and this call does not interrupt it; the
    // 200 ms limit bounds how long it goes unnoticed.
    const int n = poll(polls.data(), polls.size(), 200);
    if (n <= 0) continue;  // a signal is seen at the loop's top
    // polls[i] belongs to workers_[i], so no worker may be added or erased inside this loop. Dead
    // ones are marked with pid -1 and erased after it.
    for (size_t i = 0; i < workers_.size(); ++i) {
      // A hang-up may come with reports still unread. read() returns those first, and only its end
      // of file or an error marks the worker as gone.
      if (!(polls[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      Worker& w = workers_[i];
      char chunk[4096];
      const ssize_t got = read(w.fromWorker, chunk, sizeof chunk);
      if (got < 0 && errno == EINTR) continue;
      if (got > 0) {
        w.received.append(chunk, static_cast<size_t>(got));
        // One read may bring two reports: the waiting attempt can end before the parent reads.
        size_t newline;
        while (!w.sent.empty() && (newline = w.received.find('\n')) != std::string::npos) {
          std::string line = w.received.substr(0, newline);
          w.received.erase(0, newline + 1);
          ready_.push_back(finish(w, std::move(line)));
        }
        continue;
      }
      // The worker is gone: its running attempt, if any, is a fault; the one
      // waiting behind it was never started and goes back to the queue's front.
      close(w.toWorker);
      int status = 0;
      while (waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
      }
      w.toWorker = w.fromWorker = -1;
      // With attempts 5 and 6 sent, a crash makes 5 a fault and pops it; 6 is left for the loop
      // below, which requeues it, and dispatch() later makes it a new folder.
      if (!w.sent.empty()) {
        PoolResult r = finish(w, {});
        r.fault = describeEnd(status);
        ready_.push_back(std::move(r));
      }
      for (auto it = w.sent.rbegin(); it != w.sent.rend(); ++it) {
        std::error_code ec;
        fs::remove_all(it->dataDir, ec);
        queue_.push_front(it->id);
      }
      w.sent.clear();
      w.pid = -1;
    }
    std::erase_if(workers_, [](const Worker& w) { return w.pid < 0; });
  }
}
