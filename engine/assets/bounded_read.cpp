/*
 * Loads a file into memory under a size cap, and measures how deep the brackets of a JSON text go
 * without parsing it. The two functions are independent and keep no state between calls. One
 * reports through its result and `why`, the other through its message alone.
 */
#include "engine/assets/bounded_read.h"

#include <fstream>
#include <system_error>

namespace engine {

bool readBoundedFile(const std::filesystem::path& path, std::string& out, std::string& why,
                     std::uintmax_t maxBytes) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);  // follows links
  if (ec || !std::filesystem::exists(status)) {
    why = "cannot be read (missing?)";
    return false;
  }
  // Asked before the file is opened, because opening a named pipe can block until a writer comes.
  if (!std::filesystem::is_regular_file(status)) {
    why = "not a regular file";
    return false;
  }
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  const std::string limit = "larger than " + std::to_string(maxBytes / (1024 * 1024)) + " MB";
  if (ec || size > maxBytes) {
    why = ec ? "cannot be read (" + ec.message() + ")" : limit;
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    why = "cannot be read (missing?)";
    return false;
  }
  // In steps, so that a file costs its own size rather than the limit's (a
  // buffer of the limit's size was cleared for every read).
  out.clear();
  out.reserve(static_cast<size_t>(size) + 1);
  char chunk[64 * 1024];
  while (in) {
    in.read(chunk, sizeof chunk);
    const auto got = static_cast<std::uintmax_t>(in.gcount());
    if (got == 0) break;
    // Tested before the append, so `out` never exceeds maxBytes, while a file of exactly that size
    // still passes.
    if (out.size() + got > maxBytes) {
      out.clear();
      why = limit;
      return false;
    }
    out.append(chunk, static_cast<size_t>(got));
  }
  return true;
}

std::string jsonNestingError(std::string_view text, int maxDepth) {
  int depth = 0;
  size_t line = 1, column = 1;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (c == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
    // After a backslash one character is passed over, so the quote in \" does not end the string
    // and a bracket behind it stays uncounted.
    if (inString) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // The column has already moved past the bracket, hence the minus one: with maxDepth 2, "[[["
      // fails at column 3.
      if (++depth > maxDepth)
        return "line " + std::to_string(line) + ", column " + std::to_string(column - 1) + ": nested deeper than " +
               std::to_string(maxDepth) + " levels";
    } else if ((c == ']' || c == '}') && depth > 0) {
      // A stray closing bracket at depth 0 is ignored; a negative depth would let later nesting
      // exceed the limit.
      --depth;
    }
  }
  return {};
}

}  // namespace engine
