// The event log uploader against the real log server, in-process on a free
// loopback port: the login timing, the queue file and its line format, the
// resend chain, the delivery rule, the 72-hour drop, damaged queue files and a
// process killed while it drains the queue.
#include "sdk/services/log_event_api.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/net/http_client.h"
#include "engine/scene/object.h"
#include "sdk/services/sdk_manager.h"
#include "sdk_test_world.h"
#include "tools/logserver/log_server.h"

namespace {

using Myapi::LogEventApi;
using Myapi::ObjectLog;
using sdk_test::kHour;
using sdk_test::kNow;

// Events travel over real HTTP to a log server whose database lies in the test's own folder, next
// to the uploader's log.dat. Tests set the server's answers, trigger the uploader through api(),
// call settle(), and then compare the server's events, the list in memory and the lines on disk.
class LogEventTest : public sdk_test::SdkTestWorld {
 protected:
  LogEventTest() {
    server = std::make_unique<logserver::LogServer>((dir.path() / "events.db").string());
    // Port 0 lets the system choose a free port, so the base URL is known only after start() has
    // returned.
    port = server->start(0);
    EXPECT_GT(port, 0);
    Myapi::ApiManager::setServerUrl(base());
  }
  ~LogEventTest() override { server->stop(); }

  std::string base() const { return "http://127.0.0.1:" + std::to_string(port) + "/"; }
  void startApi() { world.createObject("SdkRoot")->addComponent<Myapi::ApiManager>(); }
  // Fetch the uploader anew through this call instead of keeping a reference. After
  // ResetInstance() the next call yields a new instance that reads log.dat again, which is how the
  // tests act out a restart.
  LogEventApi& api() { return LogEventApi::Instance(); }
  void setServer(int status, bool fail500 = false, int delayMs = 0) { server->setSwitches({status, fail500, delayMs}); }

  // Frames until no post is in flight and no resend chain runs, and the file holds it all.
  void settle() {
    // A new event is posted only once its record is on disk, so without this flush and the frame
    // after it the wait could end before the post has even begun.
    api().flushQueueFile();
    frame();  // the posts that waited for the file start
    // Both conditions are needed: a resend chain can be active with no post in flight, as when it
    // is still writing the attempt counts of its batch.
    ASSERT_TRUE(pumpUntil([&] {
      return world.service<engine::HttpClient>().inFlight() == 0 && !api().resendInFlight();
    }));
    // The answers change the queue once more, so the file is brought up to date before a test
    // reads it.
    api().flushQueueFile();
  }
  size_t inFlight() { return world.service<engine::HttpClient>().inFlight(); }
  std::vector<std::string> fileLines() {
    // A file that doesn't exist gives an empty list, the same as an empty file.
    std::ifstream in(dir.path() / "log.dat");
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
  }
  std::vector<std::string> storedBodies() {
    std::vector<std::string> out;
    for (const auto& e : server->events()) out.push_back(e.body);
    return out;
  }
  // A queue line as the uploader writes it.
  std::string line(std::int64_t logId, int tryCount, const std::string& body) const {
    // The id is in milliseconds and createTime in seconds: 1700000000000 becomes 1700000000.
    ObjectLog r{logId, base() + "api/logAd?gameid=1003&deviceid=d&createTime=" + std::to_string(logId / 1000), body,
                tryCount};
    return r.toString();
  }

  std::unique_ptr<logserver::LogServer> server;
  int port = 0;
};

TEST_F(LogEventTest, AFreshStartSendsTheLoginAfterThreeSecondsAndPushesTheQueueFiveSecondsLater) {
  startApi();
  world.createObject("SdkManager")->addComponent<vexra::sdk::SDKManager>();
  setServer(0);  // the login is rejected, so that the later push has something to send
  // World time decides when the timers fire, but the requests need real time, hence the short
  // sleep after each frame.
  auto runUntil = [&](double t) {
    while (world.clock().time < t) {
      frame();
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
  };
  // The checks stand just before and after each due time: 2.95 and 3.5 around the login at 3, then
  // 7.95 and 8.5 around the push at 8.
  runUntil(2.95);
  EXPECT_TRUE(fileLines().empty());
  EXPECT_FALSE(log.contains("logLogin:="));
  runUntil(3.5);
  EXPECT_TRUE(log.contains("logLogin:={\"country\":\"\"}"));
  settle();
  ASSERT_EQ(fileLines().size(), 1u) << "the rejected login is queued";

  setServer(1);
  runUntil(7.95);
  EXPECT_TRUE(server->events().empty()) << "nothing is resent before the push";
  runUntil(8.5);
  settle();
  ASSERT_EQ(server->events().size(), 1u);
  EXPECT_EQ(server->events()[0].kind, "login");
  EXPECT_TRUE(fileLines().empty());
  EXPECT_TRUE(log.contains("LogEvent try ok"));
}

TEST_F(LogEventTest, AFailedEventIsQueuedInTheDocumentedLineFormat) {
  startApi();
  // The answer is an HTTP 500 this time, not a refusal inside a normal answer; both leave the
  // event in the queue.
  setServer(1, /*fail500=*/true);
  api().LogAds(Myapi::AdsTypeLog::Interstitial, "menu");
  settle();
  const std::string body = R"({"level":1,"typeAd":"Interstitial","where":"menu","count":1})";
  EXPECT_TRUE(log.contains("logads:=" + body));
  EXPECT_TRUE(log.contains("LogEvent new err"));
  const auto lines = fileLines();
  ASSERT_EQ(lines.size(), 1u);
  ASSERT_EQ(api().listQueueLog.size(), 1u);
  const std::string url = api().listQueueLog[0]->url;
  // The device id isn't fixed by the test, so the URL is checked in two pieces, before and after
  // it.
  EXPECT_TRUE(url.starts_with(base() + "api/logAd?gameid=1003&deviceid=")) << url;
  EXPECT_NE(url.find("&version=101&platform=ANDROID&country=&createTime=1700000000"), std::string::npos) << url;
  // The fields are id, attempt count, URL and body, joined by ";s;". The count is still 0 after
  // the failed first post, because only resends are counted.
  EXPECT_EQ(lines[0], "1700000000000;s;0;s;" + url + ";s;" + body);
}

TEST_F(LogEventTest, OnlyAnAnswerWithStatusOneWithoutASpaceCountsAsDelivered) {
  net_test::HttpTestServer answers;
  Myapi::ApiManager::setServerUrl(answers.url("/"));
  startApi();
  struct Case {
    int http;
    const char* answer;
    bool delivered;
  };
  // The rule is a text search, not JSON parsing: the second answer isn't valid JSON but contains
  // "status":1 and counts, while the third is valid JSON but has a space after the colon and
  // doesn't. A status of 500 outweighs a matching body.
  const Case cases[] = {
      {200, R"({"status":1,"message":"ok"})", true}, {200, R"(ok then "status":1 later)", true},
      {200, R"({"status": 1})", false},              {200, R"({"status":0,"message":"rejected"})", false},
      {500, R"({"status":1})", false},               {200, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    // Each case needs an empty queue. The old instance is dropped and its file removed before the
    // next api() call, which would otherwise load the record left by the previous case.
    LogEventApi::ResetInstance();
    std::filesystem::remove(dir.path() / "log.dat");
    answers.answer("/api/login", c.http, c.answer);
    api().logLogin();
    settle();
    EXPECT_EQ(api().listQueueLog.size(), c.delivered ? 0u : 1u);
  }
}

TEST_F(LogEventTest, WhenTheServerIsBackTheQueueDrainsOldestFirstAndTheFileEndsEmpty) {
  startApi();
  setServer(0);
  for (const char* where : {"first", "second", "third"}) {
    api().LogAds(Myapi::AdsTypeLog::Reward, where);
    settle();
    // Moving the clock gives each event another createTime, so the stored URLs differ and a resend
    // that built a fresh URL would be noticed.
    now += 5000;  // each queued in its own second
  }
  ASSERT_EQ(fileLines().size(), 3u);
  std::vector<std::string> queuedUrls;
  // The URLs are copied now because a successful drain empties this list.
  for (const auto& r : api().listQueueLog) queuedUrls.push_back(r->url);

  setServer(1);
  // Nothing calls pushMemLog() here: the delivery of a new event is itself what sets off the
  // resend of the queue. That is why "new" reaches the server ahead of the older three.
  api().LogAds(Myapi::AdsTypeLog::Reward, "new");
  settle();
  const auto events = server->events();
  ASSERT_EQ(events.size(), 4u);
  const char* order[] = {"new", "first", "second", "third"};
  for (size_t i = 0; i < 4; ++i)
    EXPECT_EQ(nlohmann::json::parse(events[i].body)["where"], order[i]) << events[i].body;
  for (size_t i = 0; i < 3; ++i)
    EXPECT_EQ(base() + "api/logAd?" + events[i + 1].query, queuedUrls[i]) << "a resend keeps its first URL";
  EXPECT_NE(events[0].query, events[1].query) << "requests made in other seconds differ in createTime";
  EXPECT_TRUE(api().listQueueLog.empty());
  EXPECT_TRUE(fileLines().empty());
  // Only the three queued records count as resends; the new event went through on its first post.
  EXPECT_EQ(log.count("LogEvent try ok"), 3);
}

TEST_F(LogEventTest, AFailedResendCountsItsAttemptInMemoryAndOnDisk) {
  startApi();
  // The records are put in place before the uploader is first used in this test, so that it loads
  // them as if an earlier run had left them.
  dir.write("log.dat", line(kNow - 1000, 0, R"({"n":1})") + "\n" + line(kNow, 0, R"({"n":2})") + "\n");
  setServer(0);
  api().pushMemLog();
  settle();
  // A pass tries each record once and then ends, even when all are refused. Two passes over two
  // records therefore give four failed attempts and a count of 2 on each.
  api().pushMemLog();
  settle();
  ASSERT_EQ(api().listQueueLog.size(), 2u);
  EXPECT_EQ(api().listQueueLog[0]->tryCount, 2);
  EXPECT_EQ(api().listQueueLog[1]->tryCount, 2) << "a refused record does not stop the pass";
  // Only the count changes in a rewritten line; id, URL and body must stay as they were.
  EXPECT_EQ(fileLines(), (std::vector<std::string>{line(kNow - 1000, 2, R"({"n":1})"), line(kNow, 2, R"({"n":2})")}));
  EXPECT_EQ(log.count("LogEvent try err"), 4);
}

// One record the server always refuses, in front of records it takes.
TEST_F(LogEventTest, ARecordTheServerKeepsRefusingDoesNotHoldTheRest) {
  // This server answers by path, which allows one record to be refused while the others are
  // accepted. The switches of the fixture's log server are not tied to a path.
  net_test::HttpTestServer answers;
  answers.answer("/api/refused", 200, R"({"status":0})");
  answers.answer("/api/logAd", 200, R"({"status":1})");
  startApi();
  auto record = [&](std::int64_t id, int tries, const std::string& path, const std::string& body) {
    // Each record carries its full URL and is resent to that address, so these go to the second
    // server although the configured base URL still points to the first.
    return ObjectLog{id, answers.url(path + "?gameid=1003"), body, tries}.toString();
  };
  dir.write("log.dat", record(kNow - 2000, 0, "/api/refused", R"({"n":0})") + "\n" +
                           record(kNow - 1000, 0, "/api/logAd", R"({"n":1})") + "\n" +
                           record(kNow, 0, "/api/logAd", R"({"n":2})") + "\n");
  api().pushMemLog();
  settle();
  ASSERT_EQ(api().listQueueLog.size(), 1u);
  EXPECT_EQ(api().listQueueLog[0]->jsonData, R"({"n":0})");
  EXPECT_EQ(api().listQueueLog[0]->tryCount, 1);
  EXPECT_EQ(fileLines(), std::vector<std::string>{record(kNow - 2000, 1, "/api/refused", R"({"n":0})")});
  // Three requests for three records: the refused one is not tried again within the same pass.
  EXPECT_EQ(answers.seen().size(), 3u);
}

// Written to the queue before its first post, removed once it is delivered,
// and never resent while that first post is out.
TEST_F(LogEventTest, ANewEventIsOnDiskWhileItsFirstPostIsOut) {
  startApi();
  // The delay keeps the first post unanswered long enough to look at the file and to try a push in
  // between.
  setServer(1, false, /*delayMs=*/300);
  api().LogAds(Myapi::AdsTypeLog::Reward, "in-flight");
  ASSERT_TRUE(pumpUntil([&] { return inFlight() == 1; })) << "posted once it is written";
  ASSERT_EQ(fileLines().size(), 1u) << "on disk before the answer";
  ObjectLog onDisk;
  ASSERT_TRUE(onDisk.fromData(fileLines()[0]));
  EXPECT_EQ(onDisk.tryCount, 0);
  EXPECT_NE(onDisk.jsonData.find("in-flight"), std::string::npos);
  // The queue holds one record, but its first post has no answer yet. The push must pass over it,
  // or the server would receive the event twice.
  api().pushMemLog();
  EXPECT_FALSE(api().resendInFlight()) << "its first post is still out";
  settle();
  EXPECT_EQ(server->events().size(), 1u) << "sent once";
  EXPECT_TRUE(api().listQueueLog.empty());
  EXPECT_TRUE(fileLines().empty());
}

TEST_F(LogEventTest, ATryCountAtItsTopStaysThere) {
  startApi();
  // One more attempt would overflow the 32-bit count, so it has to stay at its highest value while
  // the record itself remains queued.
  dir.write("log.dat", line(kNow, INT32_MAX, R"({"n":1})") + "\n");
  setServer(0);
  api().pushMemLog();
  settle();
  ASSERT_EQ(api().listQueueLog.size(), 1u);
  EXPECT_EQ(api().listQueueLog[0]->tryCount, INT32_MAX);
}

TEST_F(LogEventTest, OneResendChainAtATimeAndADeadRequestReleasesIt) {
  startApi();
  dir.write("log.dat", line(kNow - 1000, 0, R"({"n":1})") + "\n" + line(kNow, 0, R"({"n":2})") + "\n");
  setServer(1, false, /*delayMs=*/150);
  api().pushMemLog();
  api().pushMemLog();  // while the first batch's counts are written
  // The count goes up before the record is sent, not when the answer arrives. It is then written
  // to disk ahead of the post, so an attempt cut short by the end of the process is still counted.
  EXPECT_EQ(api().listQueueLog[0]->tryCount, 1);
  ASSERT_TRUE(pumpUntil([&] { return inFlight() == 1; })) << "the batch is sent once it is counted";
  api().pushMemLog();  // while the first resend is in flight
  frame();
  // Still a single post: a push during a running chain neither starts a second chain nor sends the
  // next record early.
  EXPECT_EQ(inFlight(), 1u);
  settle();
  EXPECT_EQ(storedBodies(), (std::vector<std::string>{R"({"n":1})", R"({"n":2})"})) << "each sent once, in order";

  dir.write("log.dat", line(kNow, 0, R"({"n":3})") + "\n");
  // The uploader already has a list in memory, so the file written above takes effect only in a
  // new instance.
  LogEventApi::ResetInstance();
  api().pushMemLog();
  ASSERT_TRUE(api().resendInFlight());
  world.destroyImmediate(world.find("SdkRoot"));  // the request's helper goes, and its answer with it
  frame();
  // The answer to the destroyed request will never arrive. If the chain waited for it, resending
  // would stay blocked for the life of this instance.
  EXPECT_FALSE(api().resendInFlight()) << "the next trigger may start a new chain";
}

TEST_F(LogEventTest, RecordsPastFourAttemptsAndSeventyTwoHoursAreDroppedAtTheNextStart) {
  struct Case {
    int tryCount;
    std::int64_t age;
    bool kept;
  };
  // A record is dropped only if it has at least four attempts and is also older than 72 hours.
  // Four attempts at 73 hours go, but exactly 72 hours stay, and three attempts stay even after
  // seven days.
  const Case cases[] = {
      {4, 73 * kHour, false}, {4, 71 * kHour, true}, {3, 7 * 24 * kHour, true},
      {9, 73 * kHour, false}, {4, 72 * kHour, true},
  };
  std::string file;
  std::vector<std::string> expectedKept;
  for (size_t i = 0; i < std::size(cases); ++i) {
    const std::string body = "{\"case\":" + std::to_string(i) + "}";
    file += line(kNow - cases[i].age, cases[i].tryCount, body) + "\n";
    // The kept bodies are collected in file order, so the comparison also shows that loading keeps
    // the order of the records.
    if (cases[i].kept) expectedKept.push_back(body);
  }
  dir.write("log.dat", file);
  std::vector<std::string> kept;
  for (const auto& r : api().listQueueLog) kept.push_back(r->jsonData);
  EXPECT_EQ(kept, expectedKept);
  EXPECT_EQ(log.count("readlog: add lis"), 3);
  // The two expired records are gone from memory but remain on disk until something rewrites the
  // file.
  EXPECT_EQ(fileLines().size(), std::size(cases)) << "loading does not rewrite the file";
}

TEST_F(LogEventTest, ADamagedQueueFileKeepsItsValidLines) {
  const std::string good1 = line(kNow, 1, R"({"where":"q\"uote"})");
  const std::string good2 = "12;s;0;s;http://127.0.0.1:9/api/x?a=1;s;";  // an empty body is still a record
  std::string file;
  // Rejected here are an empty line, lines with too few or too many fields, an id or count that
  // isn't a number or doesn't fit its type, a leading space and stray bytes. The carriage return
  // after good2 is accepted and removed, since that record must come back equal to good2.
  for (const std::string& l : {std::string(), std::string("garbage"), std::string("1;s;2;s;3"), good1,
                               std::string("a;s;0;s;u;s;b"), std::string("1;s;x;s;u;s;b"),
                               std::string("1;s;0;s;u;s;b;s;more"), std::string("99999999999999999999;s;0;s;u;s;b"),
                               std::string("1;s;99999999999;s;u;s;b"), std::string(" 1;s;0;s;u;s;b"),
                               std::string("\xff\xfe\x01;s;"), good2 + "\r"})
    file += l + "\n";
  // The length is given explicitly because the text contains a zero byte, at which a plain string
  // literal would end. The body that must survive is six bytes long: "b", the zero byte and
  // "zero".
  file += std::string("7;s;0;s;u;s;b\0zero", 18);  // a last line without a line break
  dir.write("log.dat", file);

  std::vector<std::string> kept;
  for (const auto& r : api().listQueueLog) kept.push_back(r->toString());
  ASSERT_EQ(kept.size(), 3u);
  EXPECT_EQ(kept[0], good1);
  EXPECT_EQ(kept[1], good2);
  EXPECT_EQ(api().listQueueLog[2]->jsonData, std::string("b\0zero", 6));
  // Loading alone leaves the damaged lines in the file, so a rewrite is asked for, and the flush
  // waits until it is on disk.
  api().saveListLog();
  api().flushQueueFile();
  EXPECT_EQ(fileLines().size(), 3u) << "a rewrite leaves only the records";
}

// A new record is added at the end of the file: after a torn last line it
// starts a line of its own, so that neither spoils the other.
TEST_F(LogEventTest, ARecordAppendedAfterATornLastLineLoadsWithEveryWholeRecord) {
  startApi();
  setServer(0);
  const std::string whole = line(kNow - 1000, 1, R"({"n":1})");
  dir.write("log.dat", whole + "\n" + line(kNow, 0, R"({"n":2})").substr(0, 30));
  api().LogAds(Myapi::AdsTypeLog::Reward, "after-torn");
  settle();

  LogEventApi::ResetInstance();  // the next start
  // The torn record is lost, but the whole one before it and the new one after it are both there.
  // Had the new line been joined to the torn one, neither would have been readable.
  ASSERT_EQ(api().listQueueLog.size(), 2u);
  EXPECT_EQ(api().listQueueLog[0]->toString(), whole);
  EXPECT_NE(api().listQueueLog[1]->jsonData.find("after-torn"), std::string::npos);
}

// A rewrite is written off the frame from the queue as it was; records added
// while it waits or is being written must not be dropped by it.
TEST_F(LogEventTest, RecordsAddedWhileTheQueueIsRewrittenAllComeBack) {
  constexpr int kQueued = 20000;  // twelve megabytes, so that the rewrite takes a while
  std::string file;
  const std::string padding(600, 'p');
  for (int i = 0; i < kQueued; ++i) file += line(kNow + i, 0, "{\"n\":" + std::to_string(i) + ",\"p\":\"" + padding + "\"}") + "\n";
  dir.write("log.dat", file);
  startApi();
  setServer(0);
  ASSERT_EQ(api().listQueueLog.size(), size_t{kQueued});
  api().saveListLog();
  api().saveListLog();  // asked for while the first is written: taken together with the records below
  // No frame runs between these calls and the rewrites above, so the new records arrive while the
  // file is still being replaced.
  for (int i = 0; i < 3; ++i) api().LogAds(Myapi::AdsTypeLog::Reward, "added-" + std::to_string(i));
  // Without this wait the restart below could read the file before the pending writes have reached
  // it.
  api().flushQueueFile();

  LogEventApi::ResetInstance();  // the next start
  // The total shows that nothing was lost or stored twice. The added records must be the last
  // three, behind the 20000 older ones.
  ASSERT_EQ(api().listQueueLog.size(), size_t{kQueued + 3});
  for (int i = 0; i < 3; ++i)
    EXPECT_NE(api().listQueueLog[kQueued + i]->jsonData.find("added-" + std::to_string(i)), std::string::npos);
}

TEST_F(LogEventTest, BodiesWithQuotesLineBreaksAndTheSeparatorSurviveARestart) {
  startApi();
  setServer(0);
  // A raw line break would split the record over two lines, and a raw ";s;" would give it a fifth
  // field, which loading rejects. The body must therefore be stored in a form without either.
  const std::string where = "a;s;b\nc\"d\\e";
  api().LogAds(Myapi::AdsTypeLog::Reward, where);
  settle();
  ASSERT_EQ(fileLines().size(), 1u) << "one record, one line";

  LogEventApi::ResetInstance();  // the next start
  ASSERT_EQ(api().listQueueLog.size(), 1u);
  setServer(1);
  api().pushMemLog();
  settle();
  ASSERT_EQ(server->events().size(), 1u);
  // The parsed value is compared, not the raw text, because the escaping in the stored body may
  // differ as long as it decodes to the same string.
  EXPECT_EQ(nlohmann::json::parse(server->events()[0].body)["where"], where);
  EXPECT_TRUE(fileLines().empty());
}

TEST_F(LogEventTest, AProcessKilledWhileDrainingTheQueueLosesNoRecord) {
  constexpr int kRecords = 30;
  std::string file;
  std::set<std::string> bodies;
  for (int i = 0; i < kRecords; ++i) {
    const std::string body = "{\"n\":" + std::to_string(i) + "}";
    bodies.insert(body);
    file += line(kNow + i, 0, body) + "\n";
  }
  dir.write("log.dat", file);
  // The delay slows the drain down, so that the kill can land while records are still waiting.
  setServer(1, false, /*delayMs=*/25);

  // Output still buffered at the fork would be copied into the child and could be printed twice.
  std::fflush(nullptr);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child has to stay in its endless loop until it is killed; if it left this block, it would
  // run the rest of the test as a second process. It reaches the parent's server over the loopback
  // port like any other client.
  if (child == 0) {
    // A fresh world over the same data folder drains the queue until it is killed.
    engine::World childWorld{{.assetRoot = dir.path(), .dataDir = dir.path()}};
    childWorld.createObject("SdkRoot")->addComponent<Myapi::ApiManager>();
    // A fork copies the parent's memory, so an uploader instance that came with it is dropped and
    // the child reads the queue from the file.
    LogEventApi::ResetInstance();
    LogEventApi::Instance().pushMemLog();
    for (;;) {
      childWorld.frame(1.0f / 60);
      ::usleep(500);
    }
  }
  // A failed ASSERT returns from the test at once. This guard then still ends the child and
  // collects it, so no process is left behind.
  struct KillOnExit {
    pid_t pid;
    ~KillOnExit() {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
  } reaper{child};

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // The child is stopped after ten of the thirty records have arrived. The deadline turns a child
  // that sends nothing into a failure instead of an endless wait.
  while (server->events().size() < kRecords / 3 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  ASSERT_GE(server->events().size(), size_t{kRecords / 3}) << "the child drains the queue";
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);

  // A set is used because a record may be in both places: when the kill falls between its delivery
  // and its removal from the file, it is stored on the server and still queued.
  std::set<std::string> accounted;
  for (const std::string& b : storedBodies()) accounted.insert(b);
  LogEventApi::ResetInstance();  // the restart
  for (const auto& r : api().listQueueLog) accounted.insert(r->jsonData);
  EXPECT_EQ(accounted, bodies) << "every record is on the server or still queued";
  // This shows that the kill really came in the middle of the drain; with all thirty delivered,
  // the test would say nothing about an interruption.
  EXPECT_LT(server->events().size(), size_t{kRecords}) << "killed before the queue was empty";
  // Each line left behind must also be readable, so the kill may not leave a half-written record
  // in the file.
  for (const std::string& l : fileLines()) EXPECT_TRUE(ObjectLog().fromData(l)) << l;
}

}  // namespace
