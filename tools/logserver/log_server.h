#pragma once
// The local log server: accepts event posts, keeps them, lists them.
//
//   POST /api/<kind>   an event; the device identity travels in the query, the
//                      record in the body (JSON, or form-encoded JSON as the
//                      game's text posts send it). Answers
//                      {"status":1,"message":"ok"} and stores kind, query,
//                      body and arrival time. With another answer status the
//                      answer is {"status":<n>,"message":"rejected"} and
//                      nothing is stored; with fail500 it is an HTTP 500.
//   GET  /api/events   stored events, as a JSON array of
//                      {id, kind, query, body, time}, oldest first, a page at
//                      a time: ?after=ID (default 0) and ?limit=N (default
//                      100, at most 1000). The next page starts after the
//                      last id of this one; a short page is the last.
//   POST /control      {"status":..,"fail500":..,"delayMs":..}, each key
//                      optional: changes the switches while running; answers
//                      with the switches now in force (GET reads them). Only
//                      when enabled (Limits::control): anyone who reaches the
//                      port could otherwise stall every post.
//
// Bodies of any type are capped (413 beyond); each read and write of a
// connection has a time limit, a connection carries one request and is then
// closed, and at most maxConnections are served at once (more wait), so that
// idle or slow clients cannot hold the server from the others.
//
// The switches let tests play a rejecting, failing or slow server. A waiting
// answer follows the delay in force (lowering it releases the answer) and,
// when the server stops, ends as a 503 with nothing stored. Handlers run on the server's
// own threads; the store and the switches are guarded by one mutex.
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tools/logserver/event_store.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace logserver {

struct Limits {
  size_t maxBodyBytes = 1024 * 1024;
  int ioTimeoutMs = 2000;    // each read or write of a connection
  int maxConnections = 512;  // served at once; more wait for a free one
  bool control = false;      // serve /control
  int defaultPage = 100;
  int maxPage = 1000;
};

struct Switches {
  int answerStatus = 1;  // the "status" of event answers; only 1 stores
  bool fail500 = false;  // answer event posts with HTTP 500
  int delayMs = 0;       // wait this long before answering an event post
};

class LogServer {
 public:
  // Opens the store (":memory:" keeps it in memory); throws std::runtime_error when it cannot.
  explicit LogServer(const std::string& dbPath, Switches switches = {}, Limits limits = {});
  ~LogServer();
  LogServer(const LogServer&) = delete;
  LogServer& operator=(const LogServer&) = delete;

  // Binds host:port (0 picks a free port) and serves on a thread of its own.
  // Returns the port it listens on, or -1 when it could not bind (or already runs).
  int start(int port, const std::string& host = "127.0.0.1");
  // Stops serving and waits for the thread; safe to call twice.
  void stop();
  bool running() const { return static_cast<bool>(server_); }

  Switches switches() const;
  void setSwitches(Switches switches);
  std::vector<StoredEvent> events() const;

 private:
  void onEvent(const httplib::Request& req, const std::string& body, httplib::Response& res);
  void onList(const httplib::Request& req, httplib::Response& res) const;
  void onControl(const httplib::Request& req, httplib::Response& res);
  // Waits out the delay counted from `arrival`; false when the server began stopping.
  bool waitUntilDue(std::chrono::steady_clock::time_point arrival);

  mutable std::mutex mutex_;
  std::condition_variable stateChanged_;  // new switches, or stopping
  bool stopRequested_ = false;
  EventStore store_;
  Switches switches_;
  const Limits limits_;
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
};

}  // namespace logserver
