#pragma once
// One HTTP request made by the HttpClient and what came back. The client
// fills it from the frame loop; callers poll isDone() or await it:
//
//   auto req = world().service<engine::HttpClient>().get(url);
//   co_await engine::WaitHttp{req};
//   if (req->failed()) log(req->error()); else use(req->text());
//
// A request fails in one of two ways, both with a text in error():
//   - at the network level (no connection, time-out, ...): the libcurl error
//     text, e.g. "Failed to connect to 127.0.0.1 port 9 after 0 ms: Couldn't
//     connect to server"; responseCode() is 0 unless a status had arrived;
//   - with an HTTP error status (400 or above): the response's status line,
//     e.g. "HTTP/1.1 404 Not Found"; the body is kept in text() as it came.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/time/routine.h"

namespace engine {

class HttpRequest {
 public:
  explicit HttpRequest(std::string url) : url_(std::move(url)) {}

  const std::string& url() const { return url_; }
  bool isDone() const { return done_; }

  // Only meaningful once done.
  bool failed() const { return networkError_ || httpError_; }
  bool isNetworkError() const { return networkError_; }
  bool isHttpError() const { return httpError_; }
  const std::string& error() const { return error_; }
  long responseCode() const { return responseCode_; }
  // The response body; binary-safe (a download reads bytes()).
  const std::string& text() const { return body_; }
  std::vector<std::uint8_t> bytes() const { return {body_.begin(), body_.end()}; }

 private:
  friend class HttpClient;
  std::string url_;
  std::string body_;
  std::string error_;
  long responseCode_ = 0;
  bool networkError_ = false;
  bool httpError_ = false;
  bool done_ = false;
};

// Waits in a routine until the request is done.
struct WaitHttp : WaitUntil {
  explicit WaitHttp(std::shared_ptr<const HttpRequest> request)
      : WaitUntil{[request = std::move(request)] { return request->isDone(); }} {}
};

}  // namespace engine
