// The local log server: what it stores and lists, its switches (at start and
// at run time through /control), and the executable's start-up line.
#include "tools/logserver/log_server.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>

#include "engine/net/http_client.h"
#include "net/http_test_server.h"
#include "net/log_server_process.h"
#include "support/temp_dir.h"
#include "tools/logserver/form_decode.h"

namespace {

using net_test::pumpUntil;
using nlohmann::json;

// Runs the local log server inside the test process and talks to it over real HTTP, partly through
// the engine's client and partly through httplib. The fixture keeps one database file in a
// temporary directory, so a test can stop the server and start another on the same events.
// startServer must come first, because the other helpers use the port it stores. Requests made
// with the engine's client are waited for by pumping the world, while the httplib calls block
// until they have a result. The last two tests need no fixture: one checks the form decoder, the
// other starts the executable as its own process.
class LogServerTest : public ::testing::Test {
 protected:
  // Port 0 lets the system pick a free port, and start returns the one in use. On a second call
  // the new server object is built before the old one is destroyed, so tests stop the running
  // server first.
  void startServer(logserver::Switches switches = {}) {
    server = std::make_unique<logserver::LogServer>((dir.path() / "events.db").string(), switches,
                                                    logserver::Limits{.control = true});
    port = server->start(0);
    ASSERT_GT(port, 0);
  }
  std::string url(const std::string& pathAndQuery) const {
    return "http://127.0.0.1:" + std::to_string(port) + pathAndQuery;
  }
  // A text post the way the game sends events: the JSON form-encoded as a whole.
  std::shared_ptr<engine::HttpRequest> postEvent(const std::string& kindAndQuery, const std::string& body) {
    auto r = world.service<engine::HttpClient>().postForm(url("/api/" + kindAndQuery), body);
    pumpUntil(world, [&] { return r->isDone(); });
    // EXPECT is used because a fatal gtest assertion needs a function returning void; the request
    // is handed back even if the pump gave up.
    EXPECT_TRUE(r->isDone());
    return r;
  }
  httplib::Result control(const std::string& body) {
    httplib::Client c("127.0.0.1", port);
    return c.Post("/control", body, "application/json");
  }
  // Gives a null JSON value when no answer came. A null value also counts as empty, so the EXPECT
  // in here is what tells a failed request from an empty list.
  json listed() {
    httplib::Client c("127.0.0.1", port);
    auto res = c.Get("/api/events");
    EXPECT_TRUE(res && res->status == 200);
    return res ? json::parse(res->body) : json();
  }

  // Declared first so that it is destroyed last: the world and the server both use paths inside
  // it.
  testing_support::TempDir dir;
  engine::World world{{.assetRoot = dir.path(), .dataDir = dir.path()}};
  std::unique_ptr<logserver::LogServer> server;
  int port = 0;
};

TEST_F(LogServerTest, StoresEventPostsAndListsThemAcrossRestarts) {
  startServer();
  const std::string body = R"({"level":3,"typeAd":"Reward","where":"shop & more"})";
  const long long before = std::chrono::duration_cast<std::chrono::milliseconds>(
                               std::chrono::system_clock::now().time_since_epoch()).count();
  auto r = postEvent("logAd?gameid=1003&deviceid=dev-1&createTime=1700000000", body);
  ASSERT_FALSE(r->failed()) << r->error();
  EXPECT_EQ(r->text(), R"({"status":1,"message":"ok"})");
  // Sent as plain JSON bytes, unlike the form-encoded post above, so both ways of delivering a
  // body are stored and listed.
  auto raw = world.service<engine::HttpClient>().postBytes(url("/api/login?gameid=1003"), R"({"country":"VN"})",
                                                           {{"Content-Type", "application/json"}});
  pumpUntil(world, [&] { return raw->isDone(); });
  ASSERT_FALSE(raw->failed()) << raw->error();

  server->stop();
  startServer();  // the same file: what was stored is still there
  const json events = listed();
  ASSERT_EQ(events.size(), 2u) << events.dump();
  EXPECT_EQ(events[0]["kind"], "logAd");
  EXPECT_EQ(events[0]["query"], "gameid=1003&deviceid=dev-1&createTime=1700000000");
  EXPECT_EQ(events[0]["body"], body) << "the form encoding is undone";
  EXPECT_GE(events[0]["time"].get<long long>(), before);
  EXPECT_EQ(events[1]["kind"], "login");
  EXPECT_EQ(events[1]["body"], R"({"country":"VN"})");
  EXPECT_GT(events[1]["id"].get<long long>(), events[0]["id"].get<long long>());
}

// The game in a browser posts from its page's origin: the event routes allow
// that (with the preflight a JSON post needs); the control routes do not.
TEST_F(LogServerTest, EventRoutesAnswerBrowserPagesOfAnyOriginAndControlDoesNot) {
  startServer();
  httplib::Client c("127.0.0.1", port);
  const httplib::Headers origin{{"Origin", "http://127.0.0.1:8080"}};
  auto preflight = c.Options("/api/logAd",
                             {{"Origin", "http://127.0.0.1:8080"}, {"Access-Control-Request-Method", "POST"},
                              {"Access-Control-Request-Headers", "content-type"}});
  ASSERT_TRUE(preflight);
  EXPECT_EQ(preflight->status, 204);
  EXPECT_EQ(preflight->get_header_value("Access-Control-Allow-Origin"), "*");
  EXPECT_NE(preflight->get_header_value("Access-Control-Allow-Headers").find("Content-Type"), std::string::npos);

  auto post = c.Post("/api/logAd?gameid=1", origin, "{}", "application/json");
  ASSERT_TRUE(post);
  EXPECT_EQ(post->status, 200);
  EXPECT_EQ(post->get_header_value("Access-Control-Allow-Origin"), "*");

  auto control = c.Get("/control", origin);
  ASSERT_TRUE(control);
  // Without this header a browser does not let a page from another origin read the answer.
  EXPECT_FALSE(control->has_header("Access-Control-Allow-Origin"));
}

TEST_F(LogServerTest, SwitchesGivenAtStartRejectOrFailWithoutStoring) {
  struct Case { logserver::Switches switches; long code; const char* answer; };
  // A rejection is still HTTP 200 and shows only in the body; fail500 changes the HTTP code as
  // well.
  const Case cases[] = {
      {{.answerStatus = 0}, 200, R"({"status":0,"message":"rejected"})"},
      {{.fail500 = true}, 500, R"({"status":0,"message":"server error"})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    startServer(c.switches);
    auto r = postEvent("logAd?gameid=1003", "{}");
    EXPECT_EQ(r->responseCode(), c.code);
    EXPECT_EQ(r->text(), c.answer);
    // The cases share one database file, so the second check would also notice a post stored late
    // by the first.
    EXPECT_TRUE(listed().empty());
    server->stop();
  }
}

TEST_F(LogServerTest, ControlFlipsTheSwitchesOfARunningServer) {
  startServer();
  EXPECT_FALSE(postEvent("first", "{}")->failed());

  // Only the named switch changes, but the answer reports all three. Comparing parsed JSON keeps
  // the order of the keys out of the check.
  auto res = control(R"({"status":0})");
  ASSERT_TRUE(res);
  EXPECT_EQ(json::parse(res->body), json::parse(R"({"status":0,"fail500":false,"delayMs":0})"));
  EXPECT_EQ(postEvent("rejected", "{}")->text(), R"({"status":0,"message":"rejected"})");

  // The status is still 0 from the step above, yet the post ends as an HTTP error: fail500 wins
  // over a rejection.
  control(R"({"fail500":true})");
  EXPECT_TRUE(postEvent("failed", "{}")->isHttpError());

  // A slow server: the client gives up long before the answer would come.
  control(R"({"fail500":false,"status":1,"delayMs":60000})");
  // The client gives up after 0.2 seconds against a delay of 60, so no HTTP status arrives and the
  // outcome is a network error.
  world.service<engine::HttpClient>().setTimeouts({.connectSeconds = 2, .totalSeconds = 0.2});
  EXPECT_TRUE(postEvent("slow", "{}")->isNetworkError());
  EXPECT_EQ(server->switches().delayMs, 60000);

  control(R"({"delayMs":0})");
  world.service<engine::HttpClient>().setTimeouts({});
  EXPECT_EQ(postEvent("last", "{}")->text(), R"({"status":1,"message":"ok"})");

  std::set<std::string> kinds;
  // "slow" is left out of the checks below, which make no promise about a post whose client gave
  // up.
  for (const json& e : listed()) kinds.insert(e["kind"].get<std::string>());
  EXPECT_TRUE(kinds.contains("first") && kinds.contains("last"));
  EXPECT_FALSE(kinds.contains("rejected") || kinds.contains("failed")) << "only accepted posts are stored";
}

TEST_F(LogServerTest, LoweringTheDelayReleasesAWaitingAnswer) {
  startServer({.delayMs = 60000});
  auto r = world.service<engine::HttpClient>().postForm(url("/api/logAd"), "{}");
  // The condition is never true, so this pumps for the whole 0.1 seconds and shows that the answer
  // is really held.
  pumpUntil(world, [&] { return false; }, 0.1);
  EXPECT_FALSE(r->isDone());
  // This works only if the server handles /control while another answer is waiting.
  control(R"({"delayMs":0})");
  pumpUntil(world, [&] { return r->isDone(); });
  EXPECT_EQ(r->text(), R"({"status":1,"message":"ok"})");
}

TEST_F(LogServerTest, ControlRejectsWhatItCannotReadAndKeepsTheSwitches) {
  startServer();
  // Covers text that is not JSON, JSON that is not an object, and known keys with values of the
  // wrong type.
  for (const char* bad : {"not json", "[1]", R"({"status":"one"})", R"({"fail500":3})"}) {
    auto res = control(bad);
    ASSERT_TRUE(res) << bad;
    EXPECT_EQ(res->status, 400) << bad;
  }
  const logserver::Switches now = server->switches();
  EXPECT_EQ(now.answerStatus, 1);
  EXPECT_FALSE(now.fail500);
}

TEST(FormDecodeTest, UndoesFormEncoding) {
  struct Case { const char* in; const char* out; };
  // A plus becomes a space and hex digits count in either case. A percent sign without two hex
  // digits after it stays as it is: "%zz%4" comes out unchanged.
  for (const Case& c : {Case{"a+b%26c", "a b&c"}, Case{"%7b%7D", "{}"}, Case{"100%", "100%"},
                        Case{"%zz%4", "%zz%4"}, Case{"%C3%A9", "\xC3\xA9"}})
    EXPECT_EQ(logserver::formDecode(c.in), c.out) << c.in;
}

// ---- the executable

TEST(LogServerBinaryTest, PrintsItsPortServesAndStopsOnSigterm) {
  testing_support::TempDir dir;
  testing_support::LogServerProcess server({"--db", (dir.path() / "bin.db").string(), "--answer-status", "0"});
  ASSERT_TRUE(server.running()) << server.firstLine();
  EXPECT_GT(server.port(), 0);

  httplib::Client c("127.0.0.1", server.port());
  auto res = c.Post("/api/logAd", "{}", "application/json");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->body, R"({"status":0,"message":"rejected"})");

  const int status = server.stop();
  // A process killed by the signal itself would fail WIFEXITED, so the executable has to handle
  // SIGTERM and leave with code 0.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace
