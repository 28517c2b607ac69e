#pragma once
// An in-process HTTP server on a free loopback port for the network tests:
// it answers what a test sets per path, records every request it receives,
// and can hold the requests to one path until released (a slow or silent
// server). Also pumpUntil, which runs frames while a transfer is under way.
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/scene/world.h"

namespace net_test {

struct SeenRequest {
  std::string method;
  std::string path;
  std::string query;
  std::string body;
  bool hasContentType = false;
  std::string contentType;
  std::string contentLength;
};

class HttpTestServer {
 public:
  HttpTestServer() {
    server_.set_keep_alive_max_count(1);  // no idle connections to hold stop() back
    auto handle = [this](const httplib::Request& req, httplib::Response& res) { serve(req, res); };
    server_.Get(".*", handle);
    server_.Post(".*", handle);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~HttpTestServer() {
    release();
    server_.stop();
    thread_.join();
  }
  HttpTestServer(const HttpTestServer&) = delete;
  HttpTestServer& operator=(const HttpTestServer&) = delete;

  int port() const { return port_; }
  std::string url(const std::string& pathAndQuery) const {
    return "http://127.0.0.1:" + std::to_string(port_) + pathAndQuery;
  }

  // Paths without an answer get 404 "nothing here".
  void answer(const std::string& path, int status, std::string body, std::string type = "text/plain") {
    std::lock_guard lock(mutex_);
    answers_[path] = {status, std::move(body), std::move(type)};
  }
  // The same, sent in chunks with no length announced.
  void answerChunked(const std::string& path, std::string body) {
    std::lock_guard lock(mutex_);
    answers_[path] = {200, std::move(body), "application/octet-stream", true};
  }
  // Requests to `path` wait until release() (or the server's end).
  void hold(const std::string& path) {
    std::lock_guard lock(mutex_);
    held_ = path;
    released_ = false;
  }
  void release() {
    {
      std::lock_guard lock(mutex_);
      released_ = true;
    }
    releasedSignal_.notify_all();
  }

  std::vector<SeenRequest> seen() const {
    std::lock_guard lock(mutex_);
    return seen_;
  }

 private:
  struct Answer {
    int status = 404;
    std::string body = "nothing here";
    std::string type = "text/plain";
    bool chunked = false;
  };

  void serve(const httplib::Request& req, httplib::Response& res) {
    std::unique_lock lock(mutex_);
    const size_t mark = req.target.find('?');
    seen_.push_back({req.method, req.path, mark == std::string::npos ? "" : req.target.substr(mark + 1), req.body,
                     req.has_header("Content-Type"), req.get_header_value("Content-Type"),
                     req.get_header_value("Content-Length")});
    if (!held_.empty() && req.path == held_) releasedSignal_.wait(lock, [this] { return released_; });
    auto it = answers_.find(req.path);
    const Answer a = it == answers_.end() ? Answer{} : it->second;
    res.status = a.status;
    if (!a.chunked) {
      res.set_content(a.body, a.type.c_str());
      return;
    }
    auto body = std::make_shared<std::string>(a.body);
    res.set_chunked_content_provider(a.type, [body](size_t offset, httplib::DataSink& sink) {
      if (offset < body->size()) {
        const size_t n = std::min<size_t>(64 * 1024, body->size() - offset);
        return sink.write(body->data() + offset, n);
      }
      sink.done();
      return true;
    });
  }

  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  mutable std::mutex mutex_;
  std::condition_variable releasedSignal_;
  std::map<std::string, Answer> answers_;
  std::string held_;
  bool released_ = false;
  std::vector<SeenRequest> seen_;
};

// A loopback port that was free a moment ago and has nobody listening on it.
inline int unusedPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  socklen_t length = sizeof(address);
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(fd);
  return ntohs(address.sin_port);
}

// Runs frames of 1/60 s until `done` holds or `realSeconds` of wall time have
// passed (a bound, so a fault ends the test instead of hanging it). Returns
// the number of frames run.
inline int pumpUntil(engine::World& world, const std::function<bool()>& done, double realSeconds = 10) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
  int frames = 0;
  while (!done() && std::chrono::steady_clock::now() < end) {
    world.frame(1.0f / 60);
    ++frames;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return frames;
}

}  // namespace net_test
