/*
 * Wraps whole-file access so that callers get a plain value or a bool: writing goes through the
 * engine's atomic replace, the rest through the standard library.
 */
#include "sdk/services/file_handler.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/store/atomic_file.h"
#include "sdk/base/sdk_util.h"

namespace vexra::sdk {

bool FileHandler::writeBytes(const std::string& path, const std::vector<std::uint8_t>& data, bool durable) {
  SdkUtil::logd("writeBytes path=" + path);
  engine::AtomicWriteOptions options;
  options.durable = durable;
  // The view borrows the vector's bytes without a copy, so data must stay unchanged until the call
  // returns.
  const engine::AtomicWriteResult result = engine::writeFileAtomically(
      path, std::string_view(reinterpret_cast<const char*>(data.data()), data.size()), options);
  if (result.failed == engine::AtomicWriteResult::Step::Write) SdkUtil::logE("writeBytes failed path=" + path);
  else if (!result) SdkUtil::logE("writeBytes failed path=" + path + " err=" + result.message());
  return static_cast<bool>(result);
}

std::vector<std::uint8_t> FileHandler::readBytes(const std::string& path) {
  SdkUtil::logd("readBytes path=" + path);
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened gives the same empty result as an empty file; isExist tells them
  // apart.
  if (!in) return {};
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool FileHandler::isExist(const std::string& path) {
  // The error_code overload reports a failed lookup as false instead of throwing; a folder also
  // gives false.
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

bool FileHandler::Delete(const std::string& path) {
  std::error_code ec;
  return std::filesystem::remove(path, ec);
}

}  // namespace vexra::sdk
