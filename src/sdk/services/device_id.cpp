#include "sdk/services/device_id.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <system_error>
#include <vector>

#include "engine/platform/uuid.h"
#include "engine/scene/world.h"
#include "sdk/base/sdk_util.h"
#include "sdk/services/file_handler.h"

namespace vexra::sdk {

std::string deviceUniqueIdentifier() {
  engine::World* world = engine::World::current();
  if (!world) return engine::makeUuid();
  const std::filesystem::path dir = world->dataDir();
  const std::filesystem::path file = dir / "device_id";
  {
    std::ifstream in(file);
    std::string stored;
    if (in && std::getline(in, stored) && stored.size() == 36) return stored;
  }
  // An id that could not be stored (a full disk) stays the same for the rest
  // of the run instead of changing at every call.
  static std::map<std::filesystem::path, std::string> notKept;
  if (auto it = notKept.find(dir); it != notKept.end()) return it->second;
  const std::string made = engine::makeUuid();
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  const std::string line = made + '\n';
  // A scratch data folder is thrown away after the run: syncing it buys nothing.
  const bool durable = !world->config().scratchData;
  if (!FileHandler::writeBytes(file.string(), std::vector<std::uint8_t>(line.begin(), line.end()), durable)) {
    SdkUtil::logE("device id not kept in " + file.string() + "; using it for this run only");
    notKept.emplace(dir, made);
  }
  return made;
}

}  // namespace vexra::sdk
