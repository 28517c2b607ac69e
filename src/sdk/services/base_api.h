#pragma once
// Base of the SDK's server API objects: issues requests through
// ApiManager::Instance() and routes each outcome to onLoadOk (success, with
// the response body) or onLoadErr (failure, with the error text); with
// isLogContent set it then logs "mysdk: apicontent=" and the text.
//
// An outcome that arrives after its API object is gone is dropped. Without a
// live ApiManager a request is not sent: it logs why and fails at once.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/ref.h"

namespace Myapi {

class ApiManager;

class BaseApi : public engine::Referable {
 public:
  ~BaseApi() override = default;

  bool isLogContent = true;

  void GetRequest(const std::string& url);
  void PostRequest(const std::string& url);
  void PostRequest(const std::string& url, const std::string& data);
  void PostRequest(const std::string& url, const std::vector<std::uint8_t>& bytes);

  virtual void onLoadOk(const std::string& /*data*/) {}
  virtual void onLoadErr(const std::string& /*err*/) {}

 protected:
  // The outcome handler of all four requests.
  void onResult(bool success, const std::string& text);

 private:
  // The live helper; without one the request fails at once (logged).
  ApiManager* managerOrFail();
  std::function<void(bool, std::string)> outcomeHandler();
};

}  // namespace Myapi
