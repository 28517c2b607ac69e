#include "sdk/services/file_handler.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/store/file_replace.h"
#include "sdk/services/sdk_util.h"

namespace vexra::sdk {

bool FileHandler::writeBytes(const std::string& path, const std::vector<std::uint8_t>& data) {
  SdkUtil::logd("writeBytes path=" + path);
  std::string error;
  if (engine::replaceFile(path, {reinterpret_cast<const char*>(data.data()), data.size()}, &error)) return true;
  SdkUtil::logE("writeBytes failed path=" + path + (error.empty() ? "" : " err=" + error));
  return false;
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
