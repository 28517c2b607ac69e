#pragma once
// The drawguard-logserver executable started as a process of its own on
// 127.0.0.1 (a free port it picks), stopped with SIGTERM when its owner goes.
// A test process with no threads of its own can then still fork.
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace testing_support {

class LogServerProcess {
 public:
  // Starts the server with these arguments after --port 0; running() tells
  // whether it came up (it prints its port on its first line).
  explicit LogServerProcess(const std::vector<std::string>& args) {
    int out[2];
    if (::pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<std::string> all = {DRAWGUARD_LOGSERVER_BINARY, "--port", "0"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    const bool spawned = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (!spawned) pid_ = 0;
    // The first line, read with a bound so that a silent server fails the test.
    pollfd readable{out[0], POLLIN, 0};
    char ch = 0;
    while (spawned && firstLine_.find('\n') == std::string::npos && ::poll(&readable, 1, 10000) > 0 &&
           ::read(out[0], &ch, 1) == 1)
      firstLine_ += ch;
    ::close(out[0]);
    const std::string prefix = "listening on 127.0.0.1:";
    if (firstLine_.rfind(prefix, 0) == 0) port_ = std::stoi(firstLine_.substr(prefix.size()));
  }
  ~LogServerProcess() { stop(); }
  LogServerProcess(const LogServerProcess&) = delete;
  LogServerProcess& operator=(const LogServerProcess&) = delete;

  bool running() const { return pid_ > 0 && port_ > 0; }
  int port() const { return port_; }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
  const std::string& firstLine() const { return firstLine_; }

  // SIGTERM, and the wait status of its end (-1 when it was not running).
  int stop() {
    if (pid_ <= 0) return -1;
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = 0;
    return status;
  }

 private:
  pid_t pid_ = 0;
  int port_ = -1;
  std::string firstLine_;
};

}  // namespace testing_support
