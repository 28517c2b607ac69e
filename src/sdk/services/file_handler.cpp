#include "sdk/services/file_handler.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "sdk/base/sdk_util.h"

namespace vexra::sdk {

bool FileHandler::writeBytes(const std::string& path, const std::vector<std::uint8_t>& data) {
  SdkUtil::logd("writeBytes path=" + path);
  const std::filesystem::path file(path);
  const std::filesystem::path temporary = file.string() + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    out.flush();
    if (!out) {
      SdkUtil::logE("writeBytes failed path=" + path);
      std::error_code ec;
      std::filesystem::remove(temporary, ec);
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temporary, file, ec);
  if (ec) {
    SdkUtil::logE("writeBytes failed path=" + path + " err=" + ec.message());
    std::filesystem::remove(temporary, ec);
    return false;
  }
  return true;
}

std::vector<std::uint8_t> FileHandler::readBytes(const std::string& path) {
  SdkUtil::logd("readBytes path=" + path);
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool FileHandler::isExist(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

bool FileHandler::Delete(const std::string& path) {
  std::error_code ec;
  return std::filesystem::remove(path, ec);
}

}  // namespace vexra::sdk
