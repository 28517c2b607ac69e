// Answers of the maker's server: decoded into the result record as every API
// object does, and judged by the event log's delivery rule. A bad answer must
// come back as an exception of the standard kind, which the API turns into
// its error path.
#include <exception>
#include <string>

#include "fuzz_support.h"
#include "sdk/services/api_json.h"
#include "sdk/services/api_result_ob.h"
#include "sdk/services/log_event_api.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string answer(fuzz_support::text(data, size));
  try {
    Myapi::decodeApiJson<Myapi::ApiResultOb>(answer);
  } catch (const std::exception&) {
  }
  Myapi::LogEventApi::isDelivered(true, answer);
  return 0;
}
