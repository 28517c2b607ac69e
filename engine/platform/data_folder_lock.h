#pragma once
// One process at a time per data folder: two games writing one settings
// store and one event queue would wait on each other's locks and overwrite
// each other's queue. Held from construction to destruction through an
// advisory lock on <folder>/data.lock, which the system drops when the
// process ends, however it ends.
#include <filesystem>
#include <string>

namespace engine {

class DataFolderLock {
 public:
  // Creates the folder when missing; never waits.
  explicit DataFolderLock(const std::filesystem::path& folder);
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  bool held() const { return fd_ >= 0; }
  // Why it is not held, as one line.
  const std::string& error() const { return error_; }

 private:
  int fd_ = -1;
  std::string error_;
};

}  // namespace engine
