#include "tools/logserver/log_server.h"

#include <httplib.h>
#include <sys/socket.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <deque>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>

#include "tools/logserver/form_decode.h"

namespace logserver {

namespace {

using OrderedJson = nlohmann::ordered_json;
constexpr int kMaxDelayMs = 600000;  // a slow server, never a hung one

std::int64_t nowMilliseconds() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::string queryOf(const httplib::Request& req) {
  const size_t mark = req.target.find('?');
  return mark == std::string::npos ? std::string() : req.target.substr(mark + 1);
}

std::string bodyText(const httplib::Request& req, const std::string& body) {
  const std::string type = req.get_header_value("Content-Type");
  if (type.rfind("application/x-www-form-urlencoded", 0) == 0) return formDecode(body);
  return body;
}

// A whole number in [low, high] from a query parameter, or `fallback` when it
// is absent; false when it is there but not such a number.
bool queryNumber(const httplib::Request& req, const char* name, long long low, long long high, long long fallback,
                 long long& out) {
  out = fallback;
  if (!req.has_param(name)) return true;
  const std::string text = req.get_param_value(name);
  long long value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty() || value < low || value > high)
    return false;
  out = value;
  return true;
}

// Connections served on threads made as needed, up to a bound; more wait in
// line. Idle threads wait for the next connection.
class ConnectionPool : public httplib::TaskQueue {
 public:
  explicit ConnectionPool(size_t maxThreads) : maxThreads_(std::max<size_t>(1, maxThreads)) {}
  ~ConnectionPool() override { shutdown(); }

  void enqueue(std::function<void()> fn) override {
    {
      std::lock_guard lock(mutex_);
      jobs_.push_back(std::move(fn));
      if (idle_ == 0 && threads_.size() < maxThreads_) threads_.emplace_back([this] { work(); });
    }
    ready_.notify_one();
  }

  void shutdown() override {
    {
      std::lock_guard lock(mutex_);
      if (stopping_) return;
      stopping_ = true;
    }
    ready_.notify_all();
    for (std::thread& t : threads_) t.join();
  }

 private:
  void work() {
    std::unique_lock lock(mutex_);
    for (;;) {
      ++idle_;
      ready_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
      --idle_;
      if (jobs_.empty()) return;  // stopping, and nothing left to serve
      std::function<void()> job = std::move(jobs_.front());
      jobs_.pop_front();
      lock.unlock();
      job();
      lock.lock();
    }
  }

  const size_t maxThreads_;
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::function<void()>> jobs_;
  std::vector<std::thread> threads_;
  size_t idle_ = 0;
  bool stopping_ = false;
};

OrderedJson switchesJson(const Switches& s) {
  return OrderedJson{{"status", s.answerStatus}, {"fail500", s.fail500}, {"delayMs", s.delayMs}};
}

void answerJson(httplib::Response& res, const OrderedJson& body, int status = 200) {
  res.status = status;
  res.set_content(body.dump(), "application/json");
}

}  // namespace

LogServer::LogServer(const std::string& dbPath, Switches switches, Limits limits)
    : store_(dbPath), limits_(limits) {
  setSwitches(switches);
}

LogServer::~LogServer() { stop(); }

int LogServer::start(int port, const std::string& host) {
  if (server_) return -1;
  auto server = std::make_unique<httplib::Server>();
  // One request per connection: an idle kept-alive connection would hold
  // stop() back; a pipelined second request is not read, and the answer to
  // the first says "Connection: close".
  server->set_keep_alive_max_count(1);
  // Address reuse for a quick restart, but never a port shared with a server
  // that still listens there.
  server->set_socket_options([](socket_t sock) {
    int yes = 1;
    ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
  });
  // The game in a browser posts from its own page's origin: the event
  // routes answer any origin (they take no credentials), and the browser's
  // preflight for a JSON post is answered here. The control routes do not.
  server->Options(R"(/api/([^/]+))", [](const httplib::Request&, httplib::Response& res) {
    res.set_header("Access-Control-Allow-Methods", "POST, GET");
    res.set_header("Access-Control-Allow-Headers", "Content-Type");
    res.set_header("Access-Control-Max-Age", "600");
    res.status = 204;
  });
  server->set_post_routing_handler([](const httplib::Request& req, httplib::Response& res) {
    if (req.path.starts_with("/api/")) res.set_header("Access-Control-Allow-Origin", "*");
  });
  const auto io = std::chrono::milliseconds(std::max(1, limits_.ioTimeoutMs));
  server->set_read_timeout(io);
  server->set_write_timeout(io);
  server->set_payload_max_length(limits_.maxBodyBytes);
  server->new_task_queue = [n = limits_.maxConnections] { return new ConnectionPool(static_cast<size_t>(n)); };
  // The body is read here rather than by the library, which caps form bodies
  // on its own at 8 KB; one cap holds for every type.
  server->Post(R"(/api/([^/]+))", [this](const httplib::Request& req, httplib::Response& res,
                                         const httplib::ContentReader& read) {
    std::string body;
    bool tooLarge = false;
    const bool whole = read([&](const char* data, size_t length) {
      if (body.size() + length > limits_.maxBodyBytes) {
        tooLarge = true;
        return false;
      }
      body.append(data, length);
      return true;
    });
    // The library refuses a declared length past the cap by itself (413).
    if (tooLarge || (!whole && res.status == 413)) {
      answerJson(res, OrderedJson{{"status", 0}, {"message", "body too large"}}, 413);
      return;
    }
    if (!whole) {
      answerJson(res, OrderedJson{{"status", 0}, {"message", "body not read"}}, 400);
      return;
    }
    onEvent(req, body, res);
  });
  server->Get("/api/events", [this](const httplib::Request& req, httplib::Response& res) { onList(req, res); });
  if (limits_.control) {
    server->Post("/control", [this](const httplib::Request& req, httplib::Response& res) { onControl(req, res); });
    server->Get("/control", [this](const httplib::Request&, httplib::Response& res) {
      answerJson(res, switchesJson(switches()));
    });
  }

  const int bound = port == 0 ? server->bind_to_any_port(host) : (server->bind_to_port(host, port) ? port : -1);
  if (bound <= 0) return -1;
  {
    std::lock_guard lock(mutex_);
    stopRequested_ = false;
  }
  server_ = std::move(server);
  // The socket listens from here on; connections wait in its backlog until the thread accepts them.
  thread_ = std::thread([s = server_.get()] { s->listen_after_bind(); });
  // stop() only reaches a server that has begun listening; wait for that.
  for (int i = 0; i < 5000 && !server_->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return bound;
}

void LogServer::stop() {
  if (!server_) return;
  {
    std::lock_guard lock(mutex_);
    stopRequested_ = true;
  }
  stateChanged_.notify_all();
  server_->stop();
  if (thread_.joinable()) thread_.join();
  server_.reset();
}

Switches LogServer::switches() const {
  std::lock_guard lock(mutex_);
  return switches_;
}

void LogServer::setSwitches(Switches switches) {
  switches.delayMs = std::clamp(switches.delayMs, 0, kMaxDelayMs);
  {
    std::lock_guard lock(mutex_);
    switches_ = switches;
  }
  stateChanged_.notify_all();
}

std::vector<StoredEvent> LogServer::events() const {
  std::lock_guard lock(mutex_);
  return store_.list();
}

bool LogServer::waitUntilDue(std::chrono::steady_clock::time_point arrival) {
  std::unique_lock lock(mutex_);
  // The delay in force decides, so lowering it through /control releases waiting answers.
  const auto due = [&] { return arrival + std::chrono::milliseconds(switches_.delayMs); };
  while (!stopRequested_ && std::chrono::steady_clock::now() < due()) stateChanged_.wait_until(lock, due());
  return !stopRequested_;
}

void LogServer::onEvent(const httplib::Request& req, const std::string& body, httplib::Response& res) {
  if (!waitUntilDue(std::chrono::steady_clock::now())) {
    answerJson(res, OrderedJson{{"status", 0}, {"message", "server stopping"}}, 503);
    return;
  }
  const Switches now = switches();
  if (now.fail500) {
    answerJson(res, OrderedJson{{"status", 0}, {"message", "server error"}}, 500);
    return;
  }
  const bool accepted = now.answerStatus == 1;
  if (accepted) {
    std::lock_guard lock(mutex_);
    store_.add(req.matches[1].str(), queryOf(req), bodyText(req, body), nowMilliseconds());
  }
  answerJson(res, OrderedJson{{"status", now.answerStatus}, {"message", accepted ? "ok" : "rejected"}});
}

void LogServer::onList(const httplib::Request& req, httplib::Response& res) const {
  long long after = 0, limit = 0;
  if (!queryNumber(req, "after", 0, std::numeric_limits<std::int64_t>::max(), 0, after) ||
      !queryNumber(req, "limit", 1, limits_.maxPage, limits_.defaultPage, limit)) {
    answerJson(res,
               OrderedJson{{"error", "after is an event id (0 or more), limit a count from 1 to " +
                                         std::to_string(limits_.maxPage)}},
               400);
    return;
  }
  std::vector<StoredEvent> page;
  {
    std::lock_guard lock(mutex_);
    page = store_.page(after, static_cast<int>(limit));
  }
  OrderedJson list = OrderedJson::array();
  for (const StoredEvent& e : page)
    list.push_back({{"id", e.id}, {"kind", e.kind}, {"query", e.query}, {"body", e.body}, {"time", e.time}});
  // Bodies are whatever clients sent: replace bad UTF-8 instead of failing the listing.
  res.status = 200;
  res.set_content(list.dump(-1, ' ', false, OrderedJson::error_handler_t::replace), "application/json");
}

void LogServer::onControl(const httplib::Request& req, httplib::Response& res) {
  const OrderedJson body = OrderedJson::parse(req.body, nullptr, /*allow_exceptions=*/false);
  if (!body.is_object()) {
    answerJson(res, OrderedJson{{"error", "expected a JSON object"}}, 400);
    return;
  }
  Switches next = switches();
  try {
    if (body.contains("status")) next.answerStatus = body.at("status").get<int>();
    if (body.contains("fail500")) next.fail500 = body.at("fail500").get<bool>();
    if (body.contains("delayMs")) next.delayMs = body.at("delayMs").get<int>();
  } catch (const nlohmann::json::exception& e) {
    answerJson(res, OrderedJson{{"error", e.what()}}, 400);
    return;
  }
  setSwitches(next);
  answerJson(res, switchesJson(switches()));
}

}  // namespace logserver
