#include "tools/logserver/log_server.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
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

std::string bodyText(const httplib::Request& req) {
  const std::string type = req.get_header_value("Content-Type");
  if (type.rfind("application/x-www-form-urlencoded", 0) == 0) return formDecode(req.body);
  return req.body;
}

OrderedJson switchesJson(const Switches& s) {
  return OrderedJson{{"status", s.answerStatus}, {"fail500", s.fail500}, {"delayMs", s.delayMs}};
}

void answerJson(httplib::Response& res, const OrderedJson& body, int status = 200) {
  res.status = status;
  res.set_content(body.dump(), "application/json");
}

}  // namespace

LogServer::LogServer(const std::string& dbPath, Switches switches) : store_(dbPath) { setSwitches(switches); }

LogServer::~LogServer() { stop(); }

int LogServer::start(int port, const std::string& host) {
  if (server_) return -1;
  auto server = std::make_unique<httplib::Server>();
  // One request per connection: an idle kept-alive connection would hold stop() back.
  server->set_keep_alive_max_count(1);
  server->Post(R"(/api/([^/]+))", [this](const httplib::Request& req, httplib::Response& res) { onEvent(req, res); });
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
  server->Get("/api/events", [this](const httplib::Request&, httplib::Response& res) { onList(res); });
  server->Post("/control", [this](const httplib::Request& req, httplib::Response& res) { onControl(req, res); });
  server->Get("/control", [this](const httplib::Request&, httplib::Response& res) {
    answerJson(res, switchesJson(switches()));
  });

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

void LogServer::onEvent(const httplib::Request& req, httplib::Response& res) {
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
    store_.add(req.matches[1].str(), queryOf(req), bodyText(req), nowMilliseconds());
  }
  answerJson(res, OrderedJson{{"status", now.answerStatus}, {"message", accepted ? "ok" : "rejected"}});
}

void LogServer::onList(httplib::Response& res) const {
  OrderedJson list = OrderedJson::array();
  for (const StoredEvent& e : events())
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
