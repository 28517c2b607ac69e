// The browser's HttpClient: the same service and rules as the libcurl one
// (http_client.cpp), on emscripten_fetch. The browser runs each transfer and
// reports its end between frames; the end is only noted then, and the input
// phase's poll finishes the request, so a request is done in a frame's input
// phase as on the desktop. The browser follows redirects itself and has one
// limit per transfer (the total time-out); only http and https are fetched.
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include "engine/net/http_client.h"
#include "engine/net/http_status.h"
#include "engine/net/url_encode.h"

namespace engine {

struct HttpClient::Transfer {
  std::string method = "GET";
  std::vector<std::string> headers;  // name, value, name, value, ...
  std::string requestBody;
  std::shared_ptr<HttpRequest> request;
  emscripten_fetch_t* fetch = nullptr;
  size_t maxAnswerBytes = kMaxAnswerBytes;
};

namespace {

// Which client each fetch in flight belongs to; null once that client is
// gone. The browser cannot be stopped from finishing a transfer into its
// fetch record, so a record is only closed after its end was reported.
std::map<emscripten_fetch_t*, HttpClient*>& owners() {
  static auto* map = new std::map<emscripten_fetch_t*, HttpClient*>();
  return *map;
}

// Fetches whose end the browser reported, waiting for their client's poll.
std::vector<emscripten_fetch_t*>& ended() {
  static auto* list = new std::vector<emscripten_fetch_t*>();
  return *list;
}

void onFetchEnd(emscripten_fetch_t* fetch) {
  auto it = owners().find(fetch);
  if (it == owners().end()) return;
  if (!it->second) {
    owners().erase(it);
    emscripten_fetch_close(fetch);
    return;
  }
  ended().push_back(fetch);
}

bool fetchable(const std::string& url) {
  const size_t colon = url.find("://");
  if (colon == std::string::npos) return false;
  std::string scheme = url.substr(0, colon);
  std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
  return scheme == "http" || scheme == "https";
}

}  // namespace

HttpClient::HttpClient(World& world) : world_(world) {
  (void)multi_;  // libcurl's; the browser keeps its transfers itself
  hookId_ = world_.addHook(Phase::Input, [this](float) { poll(); });
}

HttpClient::~HttpClient() {
  world_.removeHook(hookId_);
  for (auto& [key, transfer] : transfers_) {
    owners()[transfer->fetch] = nullptr;
    HttpRequest& r = *transfer->request;
    r.networkError_ = true;
    r.error_ = "request aborted: the HTTP client was shut down";
    r.done_ = true;
  }
  std::erase_if(ended(), [](emscripten_fetch_t* f) {
    auto it = owners().find(f);
    if (it == owners().end() || it->second) return false;
    owners().erase(it);
    emscripten_fetch_close(f);
    return true;
  });
  transfers_.clear();
  for (const auto& request : unsent_) failOffline(*request);
}

std::shared_ptr<HttpRequest> HttpClient::get(std::string url, size_t maxAnswerBytes) {
  return start(makeTransfer(std::move(url), maxAnswerBytes));
}

std::shared_ptr<HttpRequest> HttpClient::postForm(std::string url, std::string_view text) {
  auto t = makeTransfer(std::move(url));
  t->requestBody = urlEncode(text);
  if (!t->requestBody.empty()) appendHeader(*t, "Content-Type: application/x-www-form-urlencoded");
  setPostBody(*t);
  return start(std::move(t));
}

std::shared_ptr<HttpRequest> HttpClient::postBytes(std::string url, std::string bytes, const HttpHeaders& headers) {
  auto t = makeTransfer(std::move(url));
  t->requestBody = std::move(bytes);
  for (const auto& [name, value] : headers) appendHeader(*t, name + ": " + value);
  setPostBody(*t);
  return start(std::move(t));
}

std::unique_ptr<HttpClient::Transfer> HttpClient::makeTransfer(std::string url, size_t maxAnswerBytes) const {
  auto t = std::make_unique<Transfer>();
  t->maxAnswerBytes = maxAnswerBytes;
  t->request = std::make_shared<HttpRequest>(std::move(url));
  return t;
}

void HttpClient::appendHeader(Transfer& t, const std::string& line) {
  const size_t colon = line.find(':');
  if (colon == std::string::npos) return;
  size_t value = colon + 1;
  while (value < line.size() && line[value] == ' ') ++value;
  t.headers.push_back(line.substr(0, colon));
  t.headers.push_back(line.substr(value));
}

void HttpClient::setPostBody(Transfer& t) { t.method = "POST"; }

std::shared_ptr<HttpRequest> HttpClient::start(std::unique_ptr<Transfer> t) {
  std::shared_ptr<HttpRequest> request = t->request;
  if (world_.config().offline) {
    unsent_.push_back(request);
    return request;
  }
  auto failAtOnce = [&](std::string why) {
    request->networkError_ = true;
    request->error_ = std::move(why);
    request->done_ = true;
    return request;
  };
  // Outside text decides the URL: never let it reach other protocols.
  if (!fetchable(request->url_)) return failAtOnce("Protocol not supported: only http and https URLs are fetched");
  std::vector<const char*> headerPointers;
  for (const std::string& h : t->headers) headerPointers.push_back(h.c_str());
  headerPointers.push_back(nullptr);

  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strncpy(attr.requestMethod, t->method.c_str(), sizeof(attr.requestMethod) - 1);
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.onsuccess = onFetchEnd;
  attr.onerror = onFetchEnd;
  const HttpTimeouts defaults;
  const double total = timeouts_.totalSeconds > 0 ? timeouts_.totalSeconds : defaults.totalSeconds;
  attr.timeoutMSecs = static_cast<unsigned long>(std::max(1.0, total * 1000.0 + 0.5));
  attr.requestHeaders = headerPointers.data();  // copied by the browser before emscripten_fetch returns
  if (t->method == "POST") {
    attr.requestData = t->requestBody.data();
    attr.requestDataSize = t->requestBody.size();
  }
  t->fetch = emscripten_fetch(&attr, request->url_.c_str());
  if (!t->fetch) return failAtOnce("could not start the transfer");
  owners()[t->fetch] = this;
  transfers_.emplace(t->fetch, std::move(t));
  return request;
}

void HttpClient::poll() {
  for (const auto& request : std::exchange(unsent_, {})) failOffline(*request);
  if (transfers_.empty()) return;
  std::vector<emscripten_fetch_t*> mine;
  std::erase_if(ended(), [&](emscripten_fetch_t* f) {
    if (!transfers_.count(f)) return false;
    mine.push_back(f);
    return true;
  });
  for (emscripten_fetch_t* f : mine) {
    auto it = transfers_.find(f);
    std::unique_ptr<Transfer> t = std::move(it->second);
    transfers_.erase(it);
    owners().erase(f);
    finish(*t, 0);
    emscripten_fetch_close(f);
  }
}

void HttpClient::finish(Transfer& t, int) {
  HttpRequest& r = *t.request;
  emscripten_fetch_t* f = t.fetch;
  r.responseCode_ = f->status;
  // The browser holds the whole answer already; the cap still decides
  // whether the game takes it, as on the desktop.
  if (f->numBytes > t.maxAnswerBytes) {
    r.networkError_ = true;
    r.error_ = "the answer is larger than " + std::to_string(t.maxAnswerBytes) + " bytes";
    world_.log().warning("http: " + r.url_ + ": " + r.error_ + "; request stopped");
    r.done_ = true;
    return;
  }
  if (f->data && f->numBytes > 0) r.body_.assign(f->data, static_cast<size_t>(f->numBytes));
  if (f->status == 0) {
    // The browser tells a script no more than this (no connection, refused by
    // its CORS rules, time-out).
    r.networkError_ = true;
    r.error_ = "Could not reach " + r.url_ + " (no connection, time-out, or refused by the browser)";
  } else if (f->status >= 400) {
    r.httpError_ = true;
    r.error_ = httpStatusText(std::string("HTTP/1.1 ") + std::to_string(f->status) + " " + f->statusText, f->status);
  }
  r.done_ = true;
}

}  // namespace engine
