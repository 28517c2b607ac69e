// The pending-log file: the text is written as log.dat and loaded as the
// uploader does at start. Every record kept must write out and read back as
// the same record, since the queue is rewritten from memory.
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/scene/world.h"
#include "fuzz_support.h"
#include "sdk/base/sdk_util.h"
#include "sdk/services/log_event_api.h"

namespace {

constexpr std::int64_t kNow = 1700000000000;  // a fixed clock for the age rule

bool sameRecord(const Myapi::ObjectLog& a, const Myapi::ObjectLog& b) {
  return a.logId == b.logId && a.tryCount == b.tryCount && a.url == b.url && a.jsonData == b.jsonData;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static engine::World world({.dataDir = fuzz_support::scratch() / "log", .seed = 1});
  vexra::sdk::SdkUtil::setTimeSource([] { return kNow; });
  std::filesystem::create_directories(world.dataDir());
  {
    std::ofstream out(world.dataDir() / "log.dat", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  Myapi::LogEventApi::ResetInstance();
  Myapi::LogEventApi& api = Myapi::LogEventApi::Instance();
  for (const auto& record : api.listQueueLog) {
    Myapi::ObjectLog again;
    if (!again.fromData(record->toString()) || !sameRecord(again, *record)) std::abort();
  }
  // The rewritten file loads into the same queue.
  const size_t kept = api.listQueueLog.size();
  api.saveListLog();
  Myapi::LogEventApi::ResetInstance();
  if (Myapi::LogEventApi::Instance().listQueueLog.size() != kept) std::abort();
  return 0;
}
