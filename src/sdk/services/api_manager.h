#pragma once
// The SDK's HTTP helper: one component for the whole run of the application.
// The first ApiManager created becomes Instance() and survives scene loads;
// every later one (brought by a reloaded scene) destroys its own object.
//
// Each request runs as a routine of the helper, so it goes on across scene
// loads, never blocks a frame and is never retried here. Its callback gets
// (true, response body) or (false, error text) exactly once, on the main
// thread; an HTTP status of 400 or more is a failure with the status line as
// the text ("HTTP/1.1 404 Not Found"; see engine/net/http_request.h).
//
// The server base URL is configuration: the one set with setServerUrl (the
// command line's --server-url), else the stored setting "cf_server_url", else
// "http://127.0.0.1:8787/". It always ends with "/"; the log address is it
// followed by "api/".
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/net/http_request.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/time/routine.h"
#include "sdk/services/base_api.h"

namespace Myapi {

using ApiCallback = std::function<void(bool success, std::string text)>;

class ApiManager : public engine::Component {
 public:
  static constexpr const char* kDefaultServerUrl = "http://127.0.0.1:8787/";

  // The registered live helper; null before the first one is created.
  static ApiManager* Instance() { return instance_.get(); }

  bool isLoading = false;
  // API objects registered with the helper; empty at start, filled by no one here.
  std::vector<BaseApi*> listApi;

  // The maker's server base URL and the log address (base URL + "api/").
  static std::string baseAppUrl();
  static std::string urlLogEvent();
  // Overrides the stored setting for this run; an empty URL removes the override.
  static void setServerUrl(std::string url);

  void onCreate() override;

  void getRequest(std::string urlget, ApiCallback result = {});
  // A form POST of an empty text: a POST without a body.
  void postRequest(std::string urlpost, ApiCallback result = {});
  // A form POST: the text is URL-encoded as a whole (space as "+").
  void postRequest(std::string urlpost, std::string data, ApiCallback result = {});
  // A POST of the bytes unchanged, as application/json.
  void postRequest(std::string urlpost, std::vector<std::uint8_t> bytes, ApiCallback result = {});

  // The first registered API object that is a T, or null.
  template <class T>
  T* checkApi() const {
    for (BaseApi* api : listApi)
      if (T* found = dynamic_cast<T*>(api)) return found;
    return nullptr;
  }

  template <class T, class V>
  static bool isOfType(const V* va) {
    if (!va) return false;
    if constexpr (std::is_polymorphic_v<V>) return dynamic_cast<const T*>(va) != nullptr;
    else return std::is_base_of_v<T, V>;
  }

 private:
  engine::Routine awaitOutcome(std::shared_ptr<engine::HttpRequest> request, ApiCallback result);

  inline static engine::Ref<ApiManager> instance_;
  inline static std::optional<std::string> serverUrlOverride_;
};

}  // namespace Myapi
