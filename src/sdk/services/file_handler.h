#pragma once
// Whole-file reads and writes for the SDK's caches. Failures are logged and
// reported through the result; nothing throws.
#include <cstdint>
#include <string>
#include <vector>

namespace vexra::sdk {

class FileHandler {
 public:
  // Logs "mysdk: writeBytes path=" + path, then replaces the file with `data`
  // (through a temporary file and a rename, so a reader never sees half a
  // file); `durable` also syncs it to the disk (engine::AtomicWriteOptions).
  // False when it could not be written.
  static bool writeBytes(const std::string& path, const std::vector<std::uint8_t>& data, bool durable = true);
  // Logs "mysdk: readBytes path=" + path; the whole file, empty when it cannot be read.
  static std::vector<std::uint8_t> readBytes(const std::string& path);
  static bool isExist(const std::string& path);
  // Removes the file; false when there was none or it could not be removed.
  static bool Delete(const std::string& path);
};

}  // namespace vexra::sdk
