#pragma once
// The event log uploader's queue file, written off the frame.
//
// A whole new queue (replace) is written by a thread of its own, through a
// temporary file renamed over the queue, so that the frame never waits for
// the disk; a text asked for while an older one is not yet begun takes its
// place (the latest queue wins). A new record (appendLine) is one O_APPEND
// write on the caller's thread, made after every replacement asked for
// before it is in the file, so that no replacement written from an older
// queue can drop it. Neither is synced to the disk: a killed process loses
// nothing once a write is made, a power cut may lose the last writes.
//
// The writer thread lives only while it has work and is detached: a child
// forked while it is idle has nothing of it to wait for or join.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Myapi {

class LogQueueFile {
 public:
  using Ticket = std::uint64_t;

  explicit LogQueueFile(std::filesystem::path path);
  // Waits for the replacements asked for.
  ~LogQueueFile();
  LogQueueFile(const LogQueueFile&) = delete;
  LogQueueFile& operator=(const LogQueueFile&) = delete;

  // Asks for the file to become `text` (whole lines); returns its ticket.
  Ticket replace(std::string text);
  // Whether the file holds the text of `ticket` or a later one (or the
  // attempt to write it has failed, which takeErrors() tells).
  bool written(Ticket ticket) const;
  // Adds one line at the end; first a line break when the file's last line
  // may be torn (told at load, or left by a failed append).
  void appendLine(std::string_view line);
  // Tells that the file as loaded ends without a line break.
  void markTornEnd() { endsWithLineBreak_ = false; }
  // Waits until every replacement asked for is done.
  void flush();
  // The failures since the last call, for the caller to report on its own thread.
  std::vector<std::string> takeErrors();

  const std::filesystem::path& path() const { return path_; }

 private:
  struct Shared;
  std::filesystem::path path_;
  std::shared_ptr<Shared> shared_;
  Ticket requested_ = 0;
  bool endsWithLineBreak_ = true;
};

}  // namespace Myapi
