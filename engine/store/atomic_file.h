#pragma once
// The one way a data file is replaced: the bytes go to a temporary file
// beside it, which is renamed over the file, so that a reader (or the next
// run after a crash) sees the old file or the new one, never half of one.
//
// Durable writes also sync the temporary file before the rename and the
// folder after it, so that the new file survives a power cut too. A writer
// on the frame's path may skip both (a sync costs 10 to 20 ms): a killed
// process still loses nothing, as the system holds the written pages.
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

struct AtomicWriteOptions {
  bool durable = true;
  // Appended to the file's name for the temporary file.
  std::string temporarySuffix = ".tmp";
  // Permissions of a new file, before the umask.
  unsigned mode = 0666;
};

struct AtomicWriteResult {
  enum class Step { None, Write, Rename };
  Step failed = Step::None;  // the step that failed; None on success
  int error = 0;             // its errno
  explicit operator bool() const { return failed == Step::None; }
  // The system's text for `error`.
  std::string message() const;
};

// Replaces `path` with `bytes`. On failure the temporary file is removed and
// the old file, if any, is left as it was.
AtomicWriteResult writeFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                                      const AtomicWriteOptions& options = {});

// Adds `bytes` at the end of `path` (made with `mode` when missing) in one
// O_APPEND write, not synced: for files whose readers skip a torn last line,
// so that a crash during it costs at most that line. Not a replacement:
// a reader may see the bytes arrive.
AtomicWriteResult appendToFile(const std::filesystem::path& path, std::string_view bytes, unsigned mode = 0666);

}  // namespace engine
