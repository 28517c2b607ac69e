#include "engine/platform/analytics.h"

#include <chrono>
#include <fstream>
#include <system_error>

#include <nlohmann/json.hpp>

namespace engine {

Analytics::Analytics(World& world) : world_(world), file_(world.dataDir() / "analytics.jsonl") {}

void Analytics::customEvent(const std::string& name, const std::map<std::string, std::string>& params) {
  events_.push_back({name, params});
  if (world_.config().scratchData) return;

  using namespace std::chrono;
  nlohmann::json line = {
      {"time_ms", duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count()},
      {"name", name},
      {"params", params},
  };
  std::error_code ec;
  std::filesystem::create_directories(file_.parent_path(), ec);
  std::ofstream out(file_, std::ios::app | std::ios::binary);
  // Invalid UTF-8 in a name or value is replaced rather than failing the event.
  if (out) out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  if (!out && !reportedWriteError_) {
    // Once per run: the events are still kept in memory.
    reportedWriteError_ = true;
    world_.log().error("analytics: cannot write " + file_.string());
  }
}

}  // namespace engine
