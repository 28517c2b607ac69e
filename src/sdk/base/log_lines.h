#pragma once
// Two small pieces the SDK's log output shares: writing a line to the running
// world's log without the "mysdk: " prefix, and making outside text (stored
// settings, native answers) safe to put in a line.
#include <string>
#include <string_view>

#include "engine/log/log.h"
#include "engine/scene/world.h"

namespace vexra::sdk {

// A line as it is, on the log of the world running on this thread (if any).
inline void plainLine(const std::string& line) {
  if (engine::World* world = engine::World::current()) world->log().info(line);
}

// Control characters would forge log lines of their own; they show as '?'.
inline std::string printable(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return out;
}

}  // namespace vexra::sdk
