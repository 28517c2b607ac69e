#pragma once
// The engine's analytics sink. Events are kept in memory for inspection and
// appended, one JSON object per line, to <data folder>/analytics.jsonl:
//   {"time_ms":1700000000000,"name":"level_start","params":{"level":"3"}}
// A scratch data folder (WorldConfig::scratchData) gets no file: nothing
// reads it before the folder is thrown away.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/scene/world.h"

namespace engine {

struct AnalyticsEvent {
  std::string name;
  std::map<std::string, std::string> params;
};

class Analytics : public Service {
 public:
  explicit Analytics(World& world);

  void customEvent(const std::string& name, const std::map<std::string, std::string>& params = {});

  const std::vector<AnalyticsEvent>& events() const { return events_; }
  const std::filesystem::path& file() const { return file_; }

 private:
  World& world_;
  std::filesystem::path file_;
  std::vector<AnalyticsEvent> events_;
  bool reportedWriteError_ = false;
};

}  // namespace engine
