/*
 * Opens a lock file in the folder and takes a non-blocking exclusive flock on it, leaving either
 * an open descriptor or an error text.
 */
#include "engine/platform/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace engine {

DataFolderLock::DataFolderLock(const std::filesystem::path& folder) {
  std::error_code ec;
  // ec goes unread because a folder that could not be made shows up as the failed open() below.
  std::filesystem::create_directories(folder, ec);
  const std::filesystem::path file = folder / "data.lock";
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    error_ = "cannot open " + file.string() + ": " + std::strerror(errno);
    return;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved first, as close() may overwrite errno.
    const int why = errno;
    ::close(fd);
    error_ = why == EWOULDBLOCK
                 ? "the data folder " + folder.string() + " is in use by another drawguard; one game at a time"
                 : "cannot lock " + file.string() + ": " + std::strerror(why);
    return;
  }
  fd_ = fd;
}

DataFolderLock::~DataFolderLock() {
  if (fd_ >= 0) ::close(fd_);  // closing the last descriptor drops the lock
}

}  // namespace engine
