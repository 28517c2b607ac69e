/*
 * Writes the data to a sibling file with ".tmp" added and renames it over the target.
 */
#include "engine/store/file_replace.h"

#include <fstream>
#include <system_error>

namespace engine {

bool replaceFile(const std::filesystem::path& file, std::string_view data, std::string* error) {
  const std::filesystem::path temporary = file.string() + ".tmp";
  std::error_code ec;
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    // Buffered bytes go out here, so a full disk shows before the rename.
    out.flush();
    if (!out) {
      std::filesystem::remove(temporary, ec);
      return false;
    }
  }
  std::filesystem::rename(temporary, file, ec);
  if (!ec) return true;
  // Read before the remove below reuses `ec`.
  if (error) *error = ec.message();
  std::filesystem::remove(temporary, ec);
  return false;
}

}  // namespace engine
