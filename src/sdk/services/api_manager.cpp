/*
 * Sends HTTP requests through the world's HttpClient and hands each outcome to a callback. The
 * request methods log the URL, get a request object from the client and start awaitOutcome as a
 * routine, which waits for the end and then calls back. The base URL is worked out again on each
 * call, so a changed override or setting shows in the next address built.
 */
#include "sdk/services/api_manager.h"

#include "engine/assets/component_registry.h"
#include "engine/net/http_client.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/store/settings.h"
#include "sdk/base/sdk_util.h"

using vexra::sdk::SdkUtil;

namespace Myapi {

namespace {

// Both callers rule out an empty URL first; it would come back as a lone "/".
std::string withTrailingSlash(std::string url) {
  if (url.empty() || url.back() != '/') url += '/';
  return url;
}

}  // namespace

std::string ApiManager::baseAppUrl() {
  if (serverUrlOverride_) return *serverUrlOverride_;
  if (engine::World* world = engine::World::current()) {
    // An empty stored value counts as not set and falls through to the default, as does having no
    // current world.
    std::string stored = world->service<engine::Settings>().getString("cf_server_url", "");
    if (!stored.empty()) return withTrailingSlash(std::move(stored));
  }
  return kDefaultServerUrl;
}

std::string ApiManager::urlLogEvent() { return baseAppUrl() + "api/"; }

void ApiManager::setServerUrl(std::string url) {
  if (url.empty()) serverUrlOverride_.reset();
  else serverUrlOverride_ = withTrailingSlash(std::move(url));
}

void ApiManager::onCreate() {
  // The duplicate returns before keepOnLoad and leaves the registered helper's state alone.
  if (instance_ && instance_.get() != this) {
    world().destroy(&object());
    return;
  }
  instance_ = this;
  isLoading = false;
  listApi.clear();
  world().keepOnLoad(&object());
  // The HTTP stack (libcurl and its TLS library) sets itself up here, while
  // the scene loads, instead of in the frame of the first request.
  world().service<engine::HttpClient>();
}

void ApiManager::getRequest(std::string urlget, ApiCallback result) {
  SdkUtil::logd("get request=" + urlget);
  auto request = world().service<engine::HttpClient>().get(std::move(urlget));
  startRoutine(awaitOutcome(std::move(request), std::move(result)));
}

void ApiManager::postRequest(std::string urlpost, ApiCallback result) {
  postRequest(std::move(urlpost), std::string(), std::move(result));
}

void ApiManager::postRequest(std::string urlpost, std::string data, ApiCallback result) {
  SdkUtil::logd("postRequest=" + urlpost);
  auto request = world().service<engine::HttpClient>().postForm(std::move(urlpost), data);
  startRoutine(awaitOutcome(std::move(request), std::move(result)));
}

void ApiManager::postRequest(std::string urlpost, std::vector<std::uint8_t> bytes, ApiCallback result) {
  SdkUtil::logd("postRequest=" + urlpost);
  auto request = world().service<engine::HttpClient>().postBytes(
      std::move(urlpost), std::string(bytes.begin(), bytes.end()), {{"Content-Type", "application/json"}});
  startRoutine(awaitOutcome(std::move(request), std::move(result)));
}

// The parameters are taken by value because a coroutine outlives its caller's statement: the
// copies in its frame keep the request and the callback alive across the wait.
engine::Routine ApiManager::awaitOutcome(std::shared_ptr<engine::HttpRequest> request, ApiCallback result) {
  co_await engine::WaitHttp{request};
  if (request->failed()) {
    SdkUtil::logE(request->error() + "=" + request->error());
    if (result) result(false, request->error());
  } else {
    SdkUtil::logd("Form upload complete!");
    // The callback defaults to an empty std::function, and calling that would throw.
    if (result) result(true, request->text());
  }
}

}  // namespace Myapi

// Scene files name it by its plain class name.
DRAWGUARD_COMPONENT_AS(Myapi::ApiManager, "ApiManager")
