#pragma once
// HTTP on libcurl's multi interface, as a World service:
//
//   auto req = world().service<engine::HttpClient>().get("http://127.0.0.1:8787/x");
//
// Each call starts a transfer and returns its request at once. A hook in the
// input phase of every frame lets libcurl move all transfers forward without
// waiting (curl_multi_perform, then curl_multi_info_read), so no request ever
// stalls a frame; a request is done in the frame its transfer ends. libcurl is
// only touched on the main thread.
//
// Every transfer has a connect time-out and a total time-out (defaults 10 s and
// 30 s), so a dead or silent server fails the request instead of leaving it
// open; they count wall-clock time, not game time. Only http and https URLs
// are fetched; redirects are followed (up to 5).
// Requests still open when the client goes away end as network errors.
// In an offline world (WorldConfig::offline) no transfer starts: each request
// fails as a network error in the next frame.
//
// Each request has a cap on its answer (by default kMaxAnswerBytes): a larger
// answer stops the transfer and fails the request as a network error, with a
// log line, instead of filling memory.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/net/http_request.h"
#include "engine/scene/world.h"

namespace engine {

// A value of zero or less means the default: no transfer is ever without a limit.
struct HttpTimeouts {
  double connectSeconds = 10;
  double totalSeconds = 30;
};

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

// Answers of an API: far above any real one.
inline constexpr size_t kMaxAnswerBytes = size_t{1} << 20;
// Downloads such as pictures.
inline constexpr size_t kMaxDownloadBytes = size_t{16} << 20;

class HttpClient : public Service {
 public:
  explicit HttpClient(World& world);
  ~HttpClient() override;
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Applies to requests started afterwards.
  void setTimeouts(HttpTimeouts timeouts) { timeouts_ = timeouts; }
  const HttpTimeouts& timeouts() const { return timeouts_; }

  // A GET; the body arrives in text() and, for downloads, bytes().
  std::shared_ptr<HttpRequest> get(std::string url, size_t maxAnswerBytes = kMaxAnswerBytes);
  // A form POST: `text` is URL-encoded as a whole (urlEncode) and sent as an
  // application/x-www-form-urlencoded body. An empty text posts no body at all.
  std::shared_ptr<HttpRequest> postForm(std::string url, std::string_view text);
  // A POST whose body is `bytes` unchanged, with the given headers
  // (e.g. {"Content-Type", "application/json"}).
  std::shared_ptr<HttpRequest> postBytes(std::string url, std::string bytes, const HttpHeaders& headers);

  size_t inFlight() const { return transfers_.size() + unsent_.size(); }
  // Moves every transfer forward without waiting; the frame hook calls it.
  void poll();

 private:
  struct Transfer;
  std::unique_ptr<Transfer> makeTransfer(std::string url, size_t maxAnswerBytes = kMaxAnswerBytes) const;
  static void appendHeader(Transfer& transfer, const std::string& line);
  static size_t onBody(char* data, size_t size, size_t count, void* user);
  static void setPostBody(Transfer& transfer);
  std::shared_ptr<HttpRequest> start(std::unique_ptr<Transfer> transfer);
  void finish(Transfer& transfer, int curlResult);
  static void failOffline(HttpRequest& r) {
    r.networkError_ = true;
    r.error_ = "offline: this world sends no requests";
    r.done_ = true;
  }

  World& world_;
  int hookId_ = 0;
  void* multi_ = nullptr;  // CURLM*, kept out of this header; reused by the thread's next client
  long multiProcess_ = 0;  // the process that took it
  HttpTimeouts timeouts_;
  std::map<void*, std::unique_ptr<Transfer>> transfers_;  // by CURL* easy handle
  std::vector<std::shared_ptr<HttpRequest>> unsent_;      // an offline world's, failed at the next poll
};

}  // namespace engine
