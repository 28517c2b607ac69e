/*
 * Turns faults into a message on stderr plus an exit status, so that a command can return the
 * helper's result as its own: 2 for bad arguments or files, 1 for a failure of the machine. The
 * other helpers check or prepare what a command was given before its real work starts, and report
 * a problem through a return value.
 */
#include "command_support.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <random>

#include <fmt/format.h>

#include "engine/assets/fields.h"

namespace fs = std::filesystem;

int readStrokeOption(const std::string& file, std::optional<engine::StrokeFile>& stroke) {
  if (file.empty()) return 0;
  try {
    stroke = engine::loadStrokeFile(file);
  } catch (const engine::AssetError& e) {
    return fileFault(e.what());
  }
  return 0;
}

int usageFault(const std::string& command, const std::string& message) {
  const std::string name = command.empty() ? "drawguard" : "drawguard " + command;
  std::fprintf(stderr, "%s: %s (see %s --help)\n", name.c_str(), message.c_str(), name.c_str());
  return 2;
}

int fileFault(const std::string& message) {
  std::fprintf(stderr, "drawguard: %s\n", message.c_str());
  return 2;
}

int failure(const std::string& message) {
  std::fprintf(stderr, "drawguard: %s\n", message.c_str());
  return 1;
}

namespace {

// Only makes up a name, with two random numbers in hex so that parallel runs do not meet; the
// folder itself is created by the caller.
fs::path freshTempPath(const std::string& prefix) {
  std::random_device rd;
  return fs::temp_directory_path() / fmt::format("drawguard-{}-{:x}{:x}", prefix, rd(), rd());
}

}  // namespace

// The removal is registered before the folder exists, so a signal between the two steps leaves
// nothing behind. The lambda holds its own copy of the path, which works because path_ is
// declared, and so initialized, first.
ScratchFolder::ScratchFolder(const std::string& prefix)
    : path_(freshTempPath(prefix)), removeOnSignal_([path = path_] {
        std::error_code ec;
        fs::remove_all(path, ec);
      }) {
  fs::create_directories(path_);
}

ScratchFolder::~ScratchFolder() {
  std::error_code ec;
  fs::remove_all(path_, ec);
}

std::optional<std::string> dataDirProblem(const fs::path& dir) {
  const std::string name = "--data-dir " + dir.string();
  std::error_code ec;
  if (fs::exists(dir, ec) && !fs::is_directory(dir, ec)) return name + " is not a folder";
  fs::create_directories(dir, ec);
  if (ec) return name + " cannot be created: " + ec.message();
  // Writing is the only sure test (permissions, a read-only mount, /proc).
  const fs::path probe = dir / fmt::format(".drawguard-write-test-{}", getpid());
  // O_EXCL makes the open fail rather than reuse an existing file, so the removal below can only
  // hit the probe made here.
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
  if (fd < 0) return name + " is not writable";
  ::close(fd);
  fs::remove(probe, ec);
  return std::nullopt;
}

bool parseScreenSize(const std::string& text, int& width, int& height) {
  int w = 0, h = 0;
  char x = 0, rest = 0;
  // The fourth field catches trailing text: "960x540" fills three fields and passes, "960x540p"
  // fills four and "960x" two, and both are refused.
  if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || (x != 'x' && x != 'X') || w < 1 || h < 1)
    return false;
  // Written only on success, so the caller's values survive a bad text.
  width = w;
  height = h;
  return true;
}
