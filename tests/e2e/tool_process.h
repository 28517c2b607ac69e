#pragma once
// Runs the drawguard executable as a child process with its output in files,
// so that a test can read stdout and stderr apart, wait for a line, and stop
// it with a signal. The child is always ended (by its id) and waited for.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace testing_support {

class ToolProcess {
 public:
  // `env` entries ("NAME=value", or "-NAME" to remove one) change the
  // environment the child inherits.
  ToolProcess(const std::filesystem::path& folder, const std::vector<std::string>& args,
              const std::vector<std::string>& env = {})
      : out_(folder / "stdout.txt"), err_(folder / "stderr.txt") {
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e) environment.emplace_back(*e);
    for (const std::string& change : env) {
      const bool remove = change[0] == '-';
      const std::string name = remove ? change.substr(1) : change.substr(0, change.find('='));
      std::erase_if(environment, [&](const std::string& v) { return v.rfind(name + "=", 0) == 0; });
      if (!remove) environment.push_back(change);
    }
    std::vector<char*> argv{const_cast<char*>(DRAWGUARD_BINARY)}, envp;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (auto& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (posix_spawn(&pid_, DRAWGUARD_BINARY, &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = 0;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~ToolProcess() {
    if (pid_ > 0 && !done_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  ToolProcess(const ToolProcess&) = delete;
  ToolProcess& operator=(const ToolProcess&) = delete;

  bool started() const { return pid_ > 0; }

  // Waits up to `limit` for the text to show in stderr or stdout.
  bool waitForOutput(const std::string& text, std::chrono::milliseconds limit) const {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      if (out().find(text) != std::string::npos || err().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  void signal(int sig) const { kill(pid_, sig); }

  // The exit status; 1000 + the signal when a signal killed it (a process
  // that handles the signal and exits says so with its own status); -1 when
  // it was still running after `limit` (it is then killed).
  int wait(std::chrono::milliseconds limit = std::chrono::seconds(120)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (waitpid(pid_, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() >= end) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        done_ = true;
        return -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    done_ = true;
    if (WIFSIGNALED(status)) return 1000 + WTERMSIG(status);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::string out() const { return read(out_); }
  std::string err() const { return read(err_); }
  std::string firstErrorLine() const {
    const std::string e = err();
    return e.substr(0, e.find('\n'));
  }

 private:
  static std::string read(const std::filesystem::path& p) {
    std::ifstream in(p);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  std::filesystem::path out_, err_;
  pid_t pid_ = 0;
  bool done_ = false;
};

}  // namespace testing_support
