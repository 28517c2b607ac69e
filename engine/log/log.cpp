/*
 * Passes each line to the registered sinks in the order they were added; LogCapture is one such
 * sink, storing the lines it hears.
 */
#include "engine/log/log.h"

#include <algorithm>
#include <cstdio>

namespace engine {

void Log::write(LogLevel level, std::string line) {
  if (echoToStderr) std::fprintf(stderr, "%s\n", line.c_str());
  // Copy so that a sink may add or remove sinks while it runs.
  auto sinks = sinks_;
  // Running from the copy means a sink removed during this loop still gets the current line, and
  // one added hears only later lines.
  for (auto& e : sinks) e.sink(level, line);
}

int Log::addSink(Sink sink) {
  sinks_.push_back({nextId_, std::move(sink)});
  return nextId_++;
}

void Log::removeSink(int id) {
  std::erase_if(sinks_, [id](const Entry& e) { return e.id == id; });
}

LogCapture::LogCapture(Log& log) : log_(log) {
  // The sink holds this object's address, so the destructor must unregister it, and the log must
  // outlive the capture.
  id_ = log_.addSink([this](LogLevel, const std::string& line) { lines_.push_back(line); });
}

LogCapture::~LogCapture() { log_.removeSink(id_); }

bool LogCapture::contains(std::string_view needle) const {
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const std::string& l) { return l.find(needle) != std::string::npos; });
}

int LogCapture::count(std::string_view exact) const {
  return static_cast<int>(std::count(lines_.begin(), lines_.end(), exact));
}

}  // namespace engine
