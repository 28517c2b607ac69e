#pragma once
// Replacing a small file whole: the data goes to a temporary file beside it,
// which is then renamed over it, so that a reader (or a crash) finds the old
// file or the new one, never half of one.
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// False when the data could not be written or moved into place (a full disk,
// a folder that cannot be written): the file is then as it was, and the
// temporary is gone. `error`, when given, gets the system's reason for a
// failed move (a failed write has none to tell).
bool replaceFile(const std::filesystem::path& file, std::string_view data, std::string* error = nullptr);

}  // namespace engine
