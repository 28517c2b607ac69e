#pragma once
// Limits on what is read from outside: files that are not regular files (a
// link to /dev/zero never ends), files too large to be an asset or a stroke,
// and JSON nested so deep that walking or copying it would exhaust the stack.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Deeper than any asset, stroke, answer or setting that the system writes.
inline constexpr int kMaxJsonDepth = 128;
// Far above the largest shipped asset, far below what memory can take.
inline constexpr std::uintmax_t kMaxReadFileBytes = 16u * 1024 * 1024;

// Reads the whole file into `out`. False, with `why` set, when it is missing,
// not a regular file, or larger than `maxBytes` (checked before and while
// reading, so a file that grows meanwhile is still cut off).
bool readBoundedFile(const std::filesystem::path& path, std::string& out, std::string& why,
                     std::uintmax_t maxBytes = kMaxReadFileBytes);

// Empty when no array or object in `text` is nested deeper than `maxDepth`;
// else a message naming the line and column where it goes too deep. Strings
// are skipped; the text need not be valid JSON otherwise.
std::string jsonNestingError(std::string_view text, int maxDepth = kMaxJsonDepth);

}  // namespace engine
