#pragma once
// A server API object of which the process has exactly one per type:
//
//   class ConfigApi : public Myapi::SingleTonApi<ConfigApi, ConfigOb> {
//     void Process(const ConfigOb& data) override { ... }
//   };
//   ConfigApi::Instance().GetRequest(Myapi::ApiManager::baseAppUrl() + "config");
//
// Instance() takes the T registered with the helper (ApiManager::checkApi)
// or else makes one; that T lives until the process ends. A successful answer
// is decoded into a TObj by field names (sdk/services/api_json.h) and handed
// to Process; a failed request, or an answer that does not decode (logged),
// goes to OnError with its text. Nothing is thrown to the caller.
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "sdk/base/sdk_util.h"
#include "sdk/services/api_json.h"
#include "sdk/services/api_manager.h"
#include "sdk/services/base_api.h"

namespace Myapi {

// A fixed name, spelled as outside users spell it: docs/fixed-names.md.
template <class T, class TObj>
class SingleTonApi : public BaseApi {
 public:
  // For the concrete API to deliver results to its caller.
  std::function<void(const TObj&)> callBack;

  static T& Instance() {
    if (!_instance) {
      ApiManager* manager = ApiManager::Instance();
      _instance = manager ? manager->checkApi<T>() : nullptr;
      if (!_instance) {
        made_ = std::make_unique<T>();
        _instance = made_.get();
      }
    }
    return *_instance;
  }

  void onLoadOk(const std::string& data) override {
    TObj record;
    try {
      record = decodeApiJson<TObj>(data);
    } catch (const std::exception& e) {
      vexra::sdk::SdkUtil::logE(std::string("api decode err=") + e.what());
      OnError(e.what());
      return;
    }
    Process(record);
  }
  void onLoadErr(const std::string& err) override { OnError(err); }
  virtual void OnError(const std::string& /*error*/) {}
  virtual void Process(const TObj& /*data*/) {}

 private:
  inline static T* _instance = nullptr;
  inline static std::unique_ptr<T> made_;  // the T made here, kept for the process
};

}  // namespace Myapi
