// The log server against clients that misbehave, on 127.0.0.1 only and
// bounded in count and time: bodies past the cap, idle and slow sockets,
// HTTP/1.0 and pipelined requests, listings too large for one answer, the
// fault switches left open, and the executable's command line.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <nlohmann/json.hpp>

#include "engine/net/url_encode.h"
#include "support/shell_run.h"
#include "support/temp_dir.h"
#include "tools/logserver/event_store.h"
#include "tools/logserver/log_server.h"

namespace {

using nlohmann::json;

// A raw TCP connection to the server, closed with its owner.
class RawSocket {
 public:
  // Does not throw: a failed socket() leaves fd_ at -1, connect() then fails as well, and
  // connected() reports false.
  explicit RawSocket(int port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0;
  }
  ~RawSocket() {
    if (fd_ >= 0) ::close(fd_);
  }
  RawSocket(const RawSocket&) = delete;
  RawSocket& operator=(const RawSocket&) = delete;

  bool connected() const { return connected_; }
  // True only when one call took the whole text. MSG_NOSIGNAL turns a write to a connection closed
  // by the server into an error; otherwise SIGPIPE would end the test process.
  bool send(const std::string& text) { return ::send(fd_, text.data(), text.size(), MSG_NOSIGNAL) == ssize_t(text.size()); }
  // Everything until the server closes, or until `seconds` pass; `closed`
  // tells which.
  std::string readUntilClosed(double seconds, bool& closed) {
    std::string out;
    closed = false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      // Waits in slices of 50 ms so that the deadline is looked at again even when no data comes.
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 50) <= 0) continue;
      std::array<char, 4096> buf{};
      const ssize_t n = ::recv(fd_, buf.data(), buf.size(), 0);
      // Zero is an orderly close and a negative value an error such as a reset; both count as
      // closed.
      if (n <= 0) {
        closed = true;
        break;
      }
      out.append(buf.data(), static_cast<size_t>(n));
    }
    return out;
  }

 private:
  int fd_ = -1;
  bool connected_ = false;
};

// The search goes on one character after each hit, so overlapping matches count too: "aa" is found
// twice in "aaa".
int count(const std::string& text, const std::string& needle) {
  int n = 0;
  for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
  return n;
}

// Fixture whose server is created by start(), because each test picks its own limits. The server
// is declared after dir and so goes first, before the directory with its database is removed.
class HostileClients : public ::testing::Test {
 protected:
  // Port 0 lets the system choose a free one, kept in `port` for the clients. On a second call the
  // new server is built on the same database file before the old object is destroyed, so stop the
  // old one first.
  void start(logserver::Limits limits = {}) {
    server = std::make_unique<logserver::LogServer>((dir.path() / "events.db").string(), logserver::Switches{}, limits);
    port = server->start(0);
    ASSERT_GT(port, 0);
  }
  // Uses a fresh connection for each call. The result is empty when no answer came, so callers
  // check it before reading the status.
  httplib::Result post(const std::string& path, const std::string& body, const char* type) {
    httplib::Client c("127.0.0.1", port);
    c.set_read_timeout(10, 0);
    return c.Post(path.c_str(), body, type);
  }

  testing_support::TempDir dir;
  std::unique_ptr<logserver::LogServer> server;
  int port = 0;
};

TEST_F(HostileClients, OneBodyCapHoldsForFormAndJsonBodies) {
  start();
  // Comes to 204812 bytes; encoding turns its 7 punctuation characters into 3 bytes each, so the
  // form is 204826 bytes long.
  const std::string bigJson = "{\"where\":\"" + std::string(200 * 1024, 'x') + "\"}";
  const std::string bigForm = engine::urlEncode(bigJson);
  auto form = post("/api/logAd", bigForm, "application/x-www-form-urlencoded");
  ASSERT_TRUE(form);
  EXPECT_EQ(form->status, 200) << "a form body above 8 KB fits under the 1 MB cap";
  // The stored body is the decoded text, not the encoded form that was sent.
  EXPECT_EQ(server->events().at(0).body, bigJson);

  // One byte past the default cap of 1048576.
  const std::string overCap(1024 * 1024 + 1, 'x');
  for (const char* type : {"application/json", "application/x-www-form-urlencoded"}) {
    SCOPED_TRACE(type);
    auto res = post("/api/logAd", overCap, type);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 413);
  }
  // Only the first form was stored; the two refused bodies left no event.
  EXPECT_EQ(server->events().size(), 1u);

  server->stop();
  // 5000 bytes would pass under the default cap, so the 413 can only come from this limit.
  start({.maxBodyBytes = 4096});
  auto small = post("/api/logAd", std::string(5000, 'x'), "application/json");
  ASSERT_TRUE(small);
  EXPECT_EQ(small->status, 413) << "the cap is configurable";
}

TEST_F(HostileClients, IdleAndSlowConnectionsDoNotStarveAGoodClient) {
  start();
  // The vectors keep the sockets open to the end of the test; a RawSocket can be neither copied
  // nor moved, hence the pointers.
  std::vector<std::unique_ptr<RawSocket>> idle;
  for (int i = 0; i < 300; ++i) {
    idle.push_back(std::make_unique<RawSocket>(port));
    ASSERT_TRUE(idle.back()->connected());
  }
  std::vector<std::unique_ptr<RawSocket>> slow;
  for (int i = 0; i < 20; ++i) {
    slow.push_back(std::make_unique<RawSocket>(port));
    // Breaks off inside a header name, so the server is left waiting for the rest of the request.
    ASSERT_TRUE(slow.back()->send("POST /api/logAd HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Le"));
  }
  auto res = post("/api/logAd", "{}", "application/json");
  ASSERT_TRUE(res) << "answered while 320 connections hang";
  EXPECT_EQ(res->status, 200);

  // A connection that sends nothing more is closed after the read time-out.
  bool closed = false;
  // The text is ignored, as the server may close with or without an answer; only the close within
  // 10 s counts.
  slow.front()->readUntilClosed(10, closed);
  EXPECT_TRUE(closed);
}

TEST_F(HostileClients, HttpOneZeroAndPipelinedRequestsAreAnsweredOrTheConnectionIsClosed) {
  start();
  const std::string one = "POST /api/logAd HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\nContent-Length: 2\r\n\r\n{}";
  struct Case { const char* what; std::string bytes; int requests; };
  const Case cases[] = {
      {"HTTP/1.0", "POST /api/logAd HTTP/1.0\r\nContent-Type: application/json\r\nContent-Length: 2\r\n\r\n{}", 1},
      {"pipelined", one + one + one, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RawSocket s(port);
    ASSERT_TRUE(s.send(c.bytes));
    bool closed = false;
    const std::string answer = s.readUntilClosed(10, closed);
    // Each answered request contributes one status line, so this counts answers and not bytes or
    // packets.
    const int answered = count(answer, " 200 OK");
    EXPECT_GE(answered, 1) << answer;
    // Three pipelined requests may get three answers, or fewer followed by a close. One answer on
    // a connection left open fails, because the client would wait for the rest in vain.
    EXPECT_TRUE(closed || answered == c.requests) << "neither answered nor closed:\n" << answer;
  }
}

TEST_F(HostileClients, TheListingComesInPages) {
  {
    // Fills the database directly, and the block closes this store before the server opens the
    // same file.
    logserver::EventStore store((dir.path() / "events.db").string());
    for (int i = 0; i < 250; ++i) store.add("logAd", "n=" + std::to_string(i), "{}", i);
  }
  start({.defaultPage = 100, .maxPage = 200});
  httplib::Client c("127.0.0.1", port);
  // Gives the status with the parsed body, or 0 when no answer came. Only a 200 is parsed, since
  // an error body need not be JSON. EXPECT is used because ASSERT cannot return from a lambda that
  // has a value.
  auto page = [&](const std::string& query) {
    auto res = c.Get(("/api/events" + query).c_str());
    EXPECT_TRUE(res);
    return res ? std::make_pair(res->status, res->status == 200 ? json::parse(res->body) : json()) : std::make_pair(0, json());
  };
  auto [status, first] = page("");
  ASSERT_EQ(status, 200);
  ASSERT_EQ(first.size(), 100u) << "the default page";
  EXPECT_EQ(first[0]["query"], "n=0");
  // The id is taken from the answer, so the test assumes nothing about numbering. `after` is
  // exclusive: the first page ends at n=99 and the next begins at n=100, with the remaining 150 of
  // 250 fitting under the limit of 200.
  const long long last = first.back()["id"].get<long long>();
  auto [status2, rest] = page("?after=" + std::to_string(last) + "&limit=200");
  ASSERT_EQ(status2, 200);
  ASSERT_EQ(rest.size(), 150u);
  EXPECT_EQ(rest[0]["query"], "n=100");
  // 201 is just above maxPage: a limit out of range is refused, not lowered to fit. 1e3 checks
  // that a number must be read whole and not just up to its first odd character.
  for (const char* bad : {"?limit=201", "?limit=0", "?limit=x", "?after=-1", "?after=1e3"})
    EXPECT_EQ(page(bad).first, 400) << bad;
}

// start() passes default switches, so /control must look like an unknown path and the delay must
// stay 0.
TEST_F(HostileClients, ControlIsOffUnlessAskedFor) {
  start();
  auto res = post("/control", R"({"delayMs":600000})", "application/json");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 404);
  EXPECT_EQ(server->switches().delayMs, 0);
}

// ---- the executable's command line

using Outcome = testing_support::ShellRun;

// The shell sees args as they are, so callers quote their paths. Error output is merged in for the
// text checks, and timeout ends a server that starts up when it should have refused.
Outcome runServer(const std::string& args) {
  return testing_support::runShell(std::string("timeout 20 '") + DRAWGUARD_LOGSERVER_BINARY + "' " + args + " 2>&1");
}

TEST(LogServerCommandLine, UsageFaultsSayWhatInOneLineAndExitTwo) {
  testing_support::TempDir dir;
  const std::string db = " --db '" + (dir.path() / "e.db").string() + "'";
  // Ports out of range or not numeric, an unknown flag, a stray word, a --port without its value,
  // and last a command line without --db.
  for (const std::string& args : {"--port 70000" + db, "--port -1" + db, "--port abc" + db, "--no-such-flag" + db,
                                 "help" + db, "--port" + db, std::string("--port 1")}) {
    const Outcome o = runServer(args);
    EXPECT_EQ(o.status, 2) << args << "\n" << o.out;
    // One newline means one line of output, so a full usage text would fail here.
    EXPECT_EQ(count(o.out, "\n"), 1) << args << "\n" << o.out;
    EXPECT_NE(o.out.find("--help"), std::string::npos) << args << "\n" << o.out;
  }
}

TEST(LogServerCommandLine, APortInUseIsAnErrorWithExitOne) {
  testing_support::TempDir dir;
  // Holds the port from inside the test process. The two servers have separate databases, so the
  // port is all they can clash over.
  logserver::LogServer first((dir.path() / "first.db").string());
  const int port = first.start(0);
  ASSERT_GT(port, 0);
  const Outcome o = runServer("--port " + std::to_string(port) + " --db '" + (dir.path() / "second.db").string() + "'");
  EXPECT_EQ(o.status, 1) << o.out;
  EXPECT_NE(o.out.find("cannot listen"), std::string::npos) << o.out;
  // The line announcing the port must not appear before listening has succeeded, as whoever starts
  // the executable may take it as the sign that it is up.
  EXPECT_EQ(o.out.find("listening on"), std::string::npos) << o.out;
}

}  // namespace
