/*
 * Forwards requests to the live ApiManager and brings each outcome back to onResult, the single
 * point where success and failure part.
 */
#include "sdk/services/base_api.h"

#include "sdk/base/sdk_util.h"
#include "sdk/services/api_manager.h"

using vexra::sdk::SdkUtil;

namespace Myapi {

ApiManager* BaseApi::managerOrFail() {
  ApiManager* manager = ApiManager::Instance();
  if (!manager) {
    SdkUtil::logE("ApiManager == Null: request not sent");
    // Runs the failure handler before the request method returns, so a caller must be ready for
    // onLoadErr during the call itself.
    onResult(false, "no ApiManager");
  }
  return manager;
}

ApiCallback BaseApi::outcomeHandler() {
  // Through a reference that reads absent once this object is gone.
  engine::Ref<BaseApi> self = this;
  return [self](bool success, std::string text) {
    if (BaseApi* live = self.get()) live->onResult(success, text);
  };
}

void BaseApi::GetRequest(const std::string& url) {
  if (ApiManager* m = managerOrFail()) m->getRequest(url, outcomeHandler());
}

void BaseApi::PostRequest(const std::string& url) {
  if (ApiManager* m = managerOrFail()) m->postRequest(url, outcomeHandler());
}

void BaseApi::PostRequest(const std::string& url, const std::string& data) {
  if (ApiManager* m = managerOrFail()) m->postRequest(url, data, outcomeHandler());
}

void BaseApi::PostRequest(const std::string& url, const std::vector<std::uint8_t>& bytes) {
  if (ApiManager* m = managerOrFail()) m->postRequest(url, bytes, outcomeHandler());
}

// isLogContent is read after the handler has run, so onLoadOk and onLoadErr must not delete this
// object.
void BaseApi::onResult(bool success, const std::string& text) {
  if (success) onLoadOk(text);
  else onLoadErr(text);
  if (isLogContent) SdkUtil::logd("apicontent=" + text);
}

}  // namespace Myapi
