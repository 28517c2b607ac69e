#pragma once
// Log lines with pluggable sinks. Every line the system writes goes through
// one Log so that the command line can copy it to a file and tests can read
// it back exactly as written.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

class Log {
 public:
  using Sink = std::function<void(LogLevel, const std::string&)>;

  void write(LogLevel level, std::string line);
  void info(std::string line) { write(LogLevel::Info, std::move(line)); }
  void warning(std::string line) { write(LogLevel::Warning, std::move(line)); }
  void error(std::string line) { write(LogLevel::Error, std::move(line)); }

  // Returns an id for removeSink.
  int addSink(Sink sink);
  void removeSink(int id);

  // Echo to stderr (off for headless runs and tests).
  bool echoToStderr = false;

 private:
  struct Entry { int id; Sink sink; };
  std::vector<Entry> sinks_;
  int nextId_ = 1;
};

// Collects lines for tests and inspection; removes its sink when destroyed.
class LogCapture {
 public:
  explicit LogCapture(Log& log);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<std::string>& lines() const { return lines_; }
  bool contains(std::string_view needle) const;
  int count(std::string_view exact) const;
  void clear() { lines_.clear(); }

 private:
  Log& log_;
  int id_;
  std::vector<std::string> lines_;
};

}  // namespace engine
