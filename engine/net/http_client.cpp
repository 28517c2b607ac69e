#include "engine/net/http_client.h"

#include <curl/curl.h>

#include <unistd.h>

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/net/http_status.h"
#include "engine/net/url_encode.h"

namespace engine {

struct HttpClient::Transfer {
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string requestBody;  // libcurl reads it in place until the transfer ends
  std::string statusLine;   // the last "HTTP/..." line received (redirects replace it)
  char errorBuffer[CURL_ERROR_SIZE] = {};
  std::shared_ptr<HttpRequest> request;
  size_t maxAnswerBytes = kMaxAnswerBytes;
  bool answerTooLarge = false;

  ~Transfer() {
    if (easy) curl_easy_cleanup(easy);
    if (headers) curl_slist_free_all(headers);
  }
};

namespace {

void initCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Multi handles of this thread that no client holds. A client takes one
// instead of making its own, and gives it back when it goes, so that a run of
// short-lived worlds (headless attempts) does not make and clean up a handle
// (and the socket pair it wakes up with) for each. A handle inherited through
// fork is never reused: its connections are the parent's too.
struct IdleMultis {
  pid_t process = getpid();
  std::vector<CURLM*> handles;
  std::vector<CURLM*> inherited;  // a forked parent's: kept (not freed), never used
  ~IdleMultis() {
    if (process != getpid()) return;
    for (CURLM* multi : handles) curl_multi_cleanup(multi);
  }
};

thread_local IdleMultis t_idleMultis;

CURLM* takeMulti() {
  IdleMultis& idle = t_idleMultis;
  if (idle.process != getpid()) {
    idle.inherited.insert(idle.inherited.end(), idle.handles.begin(), idle.handles.end());
    idle.handles.clear();
    idle.process = getpid();
  }
  if (idle.handles.empty()) return curl_multi_init();
  CURLM* multi = idle.handles.back();
  idle.handles.pop_back();
  return multi;
}

// `multi` holds no transfer any more.
void giveBackMulti(CURLM* multi, long takenIn) {
  if (!multi) return;
  IdleMultis& idle = t_idleMultis;
  if (takenIn != getpid() || idle.process != getpid()) {
    curl_multi_cleanup(multi);
    return;
  }
  idle.handles.push_back(multi);
}

// libcurl reads 0 as "no limit"; a transfer must always have one.
long limitMilliseconds(double seconds, double fallbackSeconds) {
  if (!(seconds > 0)) seconds = fallbackSeconds;
  return std::max(1L, static_cast<long>(seconds * 1000.0 + 0.5));
}


size_t onHeader(char* data, size_t size, size_t count, void* user) {
  std::string_view line(data, size * count);
  if (line.starts_with("HTTP/")) *static_cast<std::string*>(user) = std::string(line);
  return size * count;
}

}  // namespace

// Returning less than it was given stops the transfer.
size_t HttpClient::onBody(char* data, size_t size, size_t count, void* user) {
  auto& t = *static_cast<Transfer*>(user);
  std::string& body = t.request->body_;
  const size_t n = size * count;
  if (n > t.maxAnswerBytes - std::min(body.size(), t.maxAnswerBytes)) {
    t.answerTooLarge = true;
    return 0;
  }
  body.append(data, n);
  return n;
}

HttpClient::HttpClient(World& world) : world_(world) {
  initCurlOnce();
  multi_ = takeMulti();
  multiProcess_ = getpid();
  hookId_ = world_.addHook(Phase::Input, [this](float) { poll(); });
}

HttpClient::~HttpClient() {
  world_.removeHook(hookId_);
  auto* multi = static_cast<CURLM*>(multi_);
  for (auto& [easy, transfer] : transfers_) {
    curl_multi_remove_handle(multi, transfer->easy);
    HttpRequest& r = *transfer->request;
    r.networkError_ = true;
    r.error_ = "request aborted: the HTTP client was shut down";
    r.done_ = true;
  }
  transfers_.clear();
  for (const auto& request : unsent_) failOffline(*request);
  giveBackMulti(multi, multiProcess_);
}

std::shared_ptr<HttpRequest> HttpClient::get(std::string url, size_t maxAnswerBytes) {
  auto t = makeTransfer(std::move(url), maxAnswerBytes);
  if (t->easy) curl_easy_setopt(t->easy, CURLOPT_HTTPGET, 1L);
  return start(std::move(t));
}

std::shared_ptr<HttpRequest> HttpClient::postForm(std::string url, std::string_view text) {
  auto t = makeTransfer(std::move(url));
  t->requestBody = urlEncode(text);
  // An empty text is a bare POST: no body, so no content type for one either.
  appendHeader(*t, t->requestBody.empty() ? "Content-Type:" : "Content-Type: application/x-www-form-urlencoded");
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
  // An offline world's request never reaches libcurl (start()).
  if (!world_.config().offline) t->easy = curl_easy_init();
  return t;
}

void HttpClient::appendHeader(Transfer& t, const std::string& line) {
  if (curl_slist* grown = curl_slist_append(t.headers, line.c_str())) t.headers = grown;
}

void HttpClient::setPostBody(Transfer& t) {
  if (!t.easy) return;
  curl_easy_setopt(t.easy, CURLOPT_POST, 1L);
  curl_easy_setopt(t.easy, CURLOPT_POSTFIELDS, t.requestBody.data());
  curl_easy_setopt(t.easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.requestBody.size()));
  // Send the body at once instead of waiting for a "100 Continue" first.
  appendHeader(t, "Expect:");
}

std::shared_ptr<HttpRequest> HttpClient::start(std::unique_ptr<Transfer> t) {
  std::shared_ptr<HttpRequest> request = t->request;
  if (world_.config().offline) {
    unsent_.push_back(request);
    return request;
  }
  CURL* easy = t->easy;
  if (!easy) {
    request->networkError_ = true;
    request->error_ = "could not create a transfer";
    request->done_ = true;
    return request;
  }
  curl_easy_setopt(easy, CURLOPT_URL, request->url_.c_str());
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  // Outside text decides the URL: never let it reach files or other protocols.
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
  const HttpTimeouts defaults;
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, limitMilliseconds(timeouts_.connectSeconds, defaults.connectSeconds));
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, limitMilliseconds(timeouts_.totalSeconds, defaults.totalSeconds));
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t->errorBuffer);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
  // A declared length above the cap fails before any of the body arrives.
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t->maxAnswerBytes));
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, onHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &t->statusLine);
  if (t->headers) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t->headers);

  if (curl_multi_add_handle(static_cast<CURLM*>(multi_), easy) != CURLM_OK) {
    request->networkError_ = true;
    request->error_ = "could not start the transfer";
    request->done_ = true;
    return request;
  }
  transfers_.emplace(easy, std::move(t));
  return request;
}

void HttpClient::poll() {
  for (const auto& request : std::exchange(unsent_, {})) failOffline(*request);
  if (transfers_.empty()) return;
  auto* multi = static_cast<CURLM*>(multi_);
  int running = 0;
  curl_multi_perform(multi, &running);
  int queued = 0;
  while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
    if (msg->msg != CURLMSG_DONE) continue;
    auto it = transfers_.find(msg->easy_handle);
    if (it == transfers_.end()) continue;
    const CURLcode result = msg->data.result;  // read before the handle goes
    std::unique_ptr<Transfer> t = std::move(it->second);
    transfers_.erase(it);
    curl_multi_remove_handle(multi, t->easy);
    finish(*t, result);
  }
}

void HttpClient::finish(Transfer& t, int curlResult) {
  HttpRequest& r = *t.request;
  long code = 0;
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &code);
  r.responseCode_ = code;
  if (t.answerTooLarge || curlResult == CURLE_FILESIZE_EXCEEDED) {
    r.networkError_ = true;
    r.body_.clear();
    r.error_ = "the answer is larger than " + std::to_string(t.maxAnswerBytes) + " bytes";
    world_.log().warning("http: " + r.url_ + ": " + r.error_ + "; request stopped");
  } else if (curlResult != CURLE_OK) {
    r.networkError_ = true;
    r.error_ = t.errorBuffer[0] ? std::string(t.errorBuffer)
                                : std::string(curl_easy_strerror(static_cast<CURLcode>(curlResult)));
  } else if (code >= 400) {
    r.httpError_ = true;
    r.error_ = httpStatusText(t.statusLine, code);
  }
  r.done_ = true;
}

}  // namespace engine
