/*
 * Writes whole buffers to disk through POSIX calls, either replacing a file by way of a temporary
 * one or appending to it in place. Both paths share writeAll and report the step that failed with
 * its errno. A replacement has to write, sync, close and rename in that order, since the rename is
 * what shows the bytes to readers.
 */
#include "engine/store/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

namespace {

bool writeAll(int fd, std::string_view bytes) {
  const char* at = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    // The system may take fewer bytes than asked: with 10 left and 4 taken, the next pass offers
    // the remaining 6.
    const ssize_t n = ::write(fd, at, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    at += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

// The rename is only as durable as the folder's entry for it.
void syncFolder(const std::filesystem::path& file) {
  // A bare name such as "a.db" has no parent path, so the working directory is synced.
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

std::string AtomicWriteResult::message() const { return std::strerror(error); }

AtomicWriteResult writeFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                                      const AtomicWriteOptions& options) {
  const std::string temporary = path.string() + options.temporarySuffix;
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, options.mode);
  if (fd < 0) return {AtomicWriteResult::Step::Write, errno};
  bool written = writeAll(fd, bytes);
  if (written && options.durable) written = ::fsync(fd) == 0;
  // Saved before close, which may overwrite errno; it counts only when `written` is false.
  const int writeErrno = errno;
  const bool closed = ::close(fd) == 0;
  if (!written || !closed) {
    const int error = written ? errno : writeErrno;
    ::unlink(temporary.c_str());
    return {AtomicWriteResult::Step::Write, error};
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    // Taken before unlink, which can change errno.
    const int error = errno;
    ::unlink(temporary.c_str());
    return {AtomicWriteResult::Step::Rename, error};
  }
  if (options.durable) syncFolder(path);
  return {};
}

AtomicWriteResult appendToFile(const std::filesystem::path& path, std::string_view bytes, unsigned mode) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, mode);
  if (fd < 0) return {AtomicWriteResult::Step::Write, errno};
  const bool written = writeAll(fd, bytes);
  const int writeErrno = errno;
  const bool closed = ::close(fd) == 0;
  if (!written || !closed) return {AtomicWriteResult::Step::Write, written ? errno : writeErrno};
  return {};
}

}  // namespace engine
