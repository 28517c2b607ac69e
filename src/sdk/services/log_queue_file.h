#pragma once
// The event log uploader's queue file, written off the frame.
//
// Every write is made off the caller's thread, in the order asked for, so
// that the frame never waits for the disk: a whole new queue (replace)
// through a temporary file renamed over the file, a new record (appendLine)
// in one O_APPEND write at its end. A whole queue asked for while older
// writes are not yet begun takes their place (it holds their lines). Each
// write has a ticket; written() tells when the file holds it, so that a
// post waits for the write it depends on. Nothing is synced to the disk: a
// killed process loses nothing once a write is made, a power cut may lose
// the last writes. A crash leaves the old queue or the new one, with at most
// a torn last line, which the next appended line does not join.
//
// The writes run on the process's task thread (engine::BackgroundTasks),
// not on a thread of their own. A child forked while it writes (the attempt
// pool forks its workers from a process that may have played a level) has
// no such thread: on its first call the child drops the state it inherited,
// whose lock that thread may hold, and starts afresh with the parent's
// writes counted as done (they are the parent's to finish).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/thread/background_tasks.h"

namespace Myapi {

class LogQueueFile {
 public:
  using Ticket = std::uint64_t;

  explicit LogQueueFile(std::filesystem::path path);
  // Waits for the replacements asked for.
  ~LogQueueFile();
  LogQueueFile(const LogQueueFile&) = delete;
  LogQueueFile& operator=(const LogQueueFile&) = delete;

  // Asks for the file to become `text` (whole lines).
  Ticket replace(std::string text);
  // Asks for one line to be added at the end; first a line break when the
  // file's last line may be torn (told at load, or left by a failed append).
  Ticket appendLine(std::string_view line);
  // Whether the file holds the write of `ticket` and those before it (or
  // the attempt has failed, which takeErrors() tells).
  bool written(Ticket ticket);
  // Tells that the file as loaded ends without a line break.
  void markTornEnd();
  // Waits until every replacement asked for is done.
  void flush();
  // The failures since the last call, for the caller to report on its own thread.
  std::vector<std::string> takeErrors();

  const std::filesystem::path& path() const { return path_; }

 private:
  struct Shared;
  // Hands the pending writes to the writer; releases `lock` (held on entry),
  // as without a thread the writer runs within this call.
  Ticket start(std::unique_lock<std::mutex>& lock);
  // In a forked child, the state inherited from the parent left behind.
  Shared& own();

  std::filesystem::path path_;
  std::shared_ptr<Shared> shared_;
  Ticket requested_ = 0;
  engine::BackgroundTasks writer_;  // last: no write runs after the file is gone
};

}  // namespace Myapi
