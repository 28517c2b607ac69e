// The game killed with SIGKILL in the middle of an attempt: at every write
// of the win screen's payment (with the log server down, and with the real
// log server holding the game's post open), and while it drains the
// pending-log queue. After each kill the settings file must pass SQLite's
// integrity check, coins and level must be those before the win or those
// after it (never half a payment), and no event may be gone.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <nlohmann/json.hpp>
#include <set>

#include "fault_support.h"
#include "net/log_server_process.h"
#include "sdk/base/game_res.h"
#include "sdk/services/api_manager.h"
#include "sdk/services/log_event_api.h"
#include "support/temp_dir.h"
#include "ui/shop/shop_ui.h"

extern char** environ;

namespace {

using faults::FaultServer;
using faults::GameRun;

// Runs `body` in a forked child and returns its wait status. Only for tests
// with no other threads at the fork (the log server is down): a thread that
// holds an allocator lock at that moment would leave the child stuck on it.
template <class F>
int inChild(F body) {
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    body();
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return status;
}

bool killed(int status) { return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL; }

// Killed at its write, or ended well before reaching it: the last few writes
// come from the SDK's wall-clock timers, so their number varies from run to
// run and a child may end before its n-th. Either way the store must hold a
// whole step.
bool diedOrEnded(int status) { return killed(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0); }

class KillFault : public ::testing::Test {
 protected:
  KillFault() {
    server.setMode(FaultServer::Mode::Down);
    Myapi::ApiManager::setServerUrl(server.url());
  }
  ~KillFault() override {
    Myapi::ApiManager::setServerUrl("");
    Myapi::LogEventApi::ResetInstance();
  }
  FaultServer server;
};

// Level 1 won with its solution; once the win is in, the child dies just
// before its n-th write to the settings files (n = INT_MAX: it lives on to
// the end and reports how many writes it made after the win).
void playLevelOneAndDieAtWrite(const std::filesystem::path& dir, int n) {
  faults::KillAtWrite::install();
  GameRun run(dir, 1, faults::solution(1));
  bool armed = false;
  while (run.world.clock().time < 14) {
    if (!armed && run.result() == AttemptResult::Win) {
      faults::KillAtWrite::arm(n);
      armed = true;
    }
    run.frame();
  }
  std::ofstream(dir / "writes-after-win") << (INT_MAX - faults::KillAtWrite::remaining());
}

TEST_F(KillFault, AtEveryWriteOfTheWinPaymentTheStoreKeepsAWholeStep) {
  testing_support::TempDir probe;
  ASSERT_EQ(inChild([&] { playLevelOneAndDieAtWrite(probe.path(), INT_MAX); }), 0);
  int writes = 0;
  std::ifstream(probe.path() / "writes-after-win") >> writes;
  ASSERT_GT(writes, 0) << "the win screen pays through the store";
  {
    faults::StoreReader store(probe.path() / "settings.db");
    ASSERT_EQ(store.integer("game_res_level", 0), 2) << "the attempt is won and paid";
    ASSERT_EQ(store.integer("coin", 200), 300);
  }

  for (int n = 1; n <= writes; ++n) {
    SCOPED_TRACE("killed before write " + std::to_string(n) + " of " + std::to_string(writes));
    testing_support::TempDir dir;
    const int status = inChild([&] { playLevelOneAndDieAtWrite(dir.path(), n); });
    ASSERT_TRUE(diedOrEnded(status));
    // The step's own writes come first, so the earliest kill always lands.
    ASSERT_TRUE(n > 1 || killed(status));

    faults::StoreReader store(dir.path() / "settings.db");
    EXPECT_EQ(store.integrity(), "ok");
    const int level = store.integer("game_res_level", 0), shown = store.integer("LevelTextUi", 0);
    const int coin = store.integer("coin", 200), gold = store.integer("game_res_gold", 0);
    const bool unpaid = level == 1 && shown == 1 && coin == 200 && gold == 0;
    // The SDK's gold follows the coins 0.75 s later by design, so it may lag;
    // then it waits as pending, written with the coins.
    const int pending = store.integer("game_res_gold_pending", 0);
    const bool paid = level == 2 && shown == 2 && coin == 300 &&
                      ((gold == 0 && pending == 100) || (gold == 100 && pending == 0));
    EXPECT_TRUE(unpaid || paid) << "level " << level << ", shown " << shown << ", coin " << coin << ", gold "
                                << gold;

    // The next start opens the same store (nothing moved aside) and finds the
    // login event, which failed before the win (the server is down), on disk.
    // A bare world: a game here would start threads, and the next round forks.
    engine::World restart({.dataDir = dir.path()});
    engine::LogCapture log(restart.log());
    EXPECT_EQ(restart.service<engine::Settings>().getInt("coin", 200), coin);
    EXPECT_TRUE(restart.service<engine::Settings>().persistent());
    EXPECT_FALSE(log.contains("settings: cannot open"));
    // A gold change left pending is applied at this start, and only once.
    EXPECT_EQ(vexra::sdk::GameRes::Gold(), paid ? 100 : 0);
    EXPECT_EQ(vexra::sdk::GameRes::Gold(), paid ? 100 : 0);
    EXPECT_FALSE(restart.service<engine::Settings>().has("game_res_gold_pending"));
    Myapi::LogEventApi::ResetInstance();
    ASSERT_EQ(Myapi::LogEventApi::Instance().listQueueLog.size(), 1u);
    EXPECT_NE(Myapi::LogEventApi::Instance().listQueueLog[0]->url.find("/api/login?"), std::string::npos);
  }
}

// The login events (posted three seconds in) that log.dat holds.
std::vector<Myapi::ObjectLog> queuedLogins(const std::filesystem::path& dir) {
  std::vector<Myapi::ObjectLog> logins;
  for (const std::string& line : faults::fileLines(dir / "log.dat")) {
    Myapi::ObjectLog r;
    if (r.fromData(line) && r.url.find("/api/login?") != std::string::npos) logins.push_back(r);
  }
  return logins;
}

// The real log server, a process of its own, holds every post for a minute
// and then refuses it: the login is still being posted at every write of the
// win payment, so each kill lands while a post is out.
class KillWithAPostOut : public ::testing::Test {
 protected:
  KillWithAPostOut() { Myapi::ApiManager::setServerUrl(server.url()); }
  ~KillWithAPostOut() override {
    Myapi::ApiManager::setServerUrl("");
    Myapi::LogEventApi::ResetInstance();
  }
  testing_support::TempDir serverDir;
  testing_support::LogServerProcess server{
      {"--db", (serverDir.path() / "events.db").string(), "--delay-ms", "60000", "--fail-500", "--control"}};
};

TEST_F(KillWithAPostOut, AtEveryWriteOfTheWinTheEventBeingPostedIsOnDisk) {
  ASSERT_TRUE(server.running()) << server.firstLine();
  testing_support::TempDir probe;
  ASSERT_EQ(inChild([&] { playLevelOneAndDieAtWrite(probe.path(), INT_MAX); }), 0);
  int writes = 0;
  std::ifstream(probe.path() / "writes-after-win") >> writes;
  ASSERT_GT(writes, 0);
  EXPECT_EQ(queuedLogins(probe.path()).size(), 1u) << "the post is still out when the run ends";

  std::vector<std::unique_ptr<testing_support::TempDir>> dirs;
  for (int n = 1; n <= writes; ++n) {
    SCOPED_TRACE("killed before write " + std::to_string(n) + " of " + std::to_string(writes));
    auto& dir = *dirs.emplace_back(std::make_unique<testing_support::TempDir>());
    const int status = inChild([&] { playLevelOneAndDieAtWrite(dir.path(), n); });
    ASSERT_TRUE(diedOrEnded(status));
    ASSERT_TRUE(n > 1 || killed(status));
    EXPECT_EQ(queuedLogins(dir.path()).size(), 1u) << "the login, out when the game died, is not on disk";
  }

  // The server answers again; the next start delivers the queued login
  // beside its own, both under the folder's device id. The post the server
  // held for the dead run goes through too when it had arrived whole: a
  // record whose answer never came is sent again, so it may arrive twice but
  // is never lost. No more children from here: the game starts threads.
  const std::filesystem::path restarted = dirs.back()->path();
  const auto queued = queuedLogins(restarted);
  ASSERT_EQ(queued.size(), 1u);
  const size_t at = queued[0].url.find("deviceid=");
  ASSERT_NE(at, std::string::npos);
  const std::string device = queued[0].url.substr(at, queued[0].url.find('&', at) - at);
  httplib::Client client("127.0.0.1", server.port());
  ASSERT_TRUE(client.Post("/control", R"({"fail500":false,"delayMs":0})", "application/json"));
  Myapi::LogEventApi::ResetInstance();
  GameRun restart(restarted, 1);
  int delivered = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while ((delivered < 2 || !queuedLogins(restarted).empty()) && std::chrono::steady_clock::now() < deadline) {
    for (int i = 0; i < 30; ++i) restart.frame();
    delivered = 0;
    for (long long after = 0;;) {
      auto res = client.Get("/api/events?limit=1000&after=" + std::to_string(after));
      if (!res || res->status != 200) break;
      const auto page = nlohmann::json::parse(res->body);
      for (const auto& e : page) {
        delivered += e.value("kind", "") == "login" && e.value("query", "").find(device) != std::string::npos;
        after = e.value("id", after);
      }
      if (page.size() < 1000) break;
    }
  }
  EXPECT_GE(delivered, 2);
  EXPECT_LE(delivered, 3);
  EXPECT_TRUE(queuedLogins(restarted).empty());
}

// The shop opened from the menu with 5000 coins and gold; once armed, the
// child dies just before its n-th write, in the middle of buying skin 1.
void buySkinAndDieAtWrite(const std::filesystem::path& dir, int n) {
  faults::KillAtWrite::install();
  GameRun run(dir, 1);
  auto& settings = run.world.service<engine::Settings>();
  settings.setInt("coin", 5000);
  settings.setInt("game_res_gold", 5000);
  run.frame();
  engine::Object* canvas = nullptr;
  for (engine::Object* r : run.world.roots())
    if (r->name == "Canvas") canvas = r;
  engine::Object* shopObject = canvas ? canvas->find("ShopUi") : nullptr;
  if (!shopObject) return;
  shopObject->setActive(true);
  run.frame();
  ShopUI* shop = shopObject->getComponent<ShopUI>();
  if (!shop) return;
  faults::KillAtWrite::arm(n);
  shop->OnButtonBuy(1);
  for (int i = 0; i < 10; ++i) run.frame();
  std::ofstream(dir / "writes-after-buy") << (INT_MAX - faults::KillAtWrite::remaining());
}

// The purchase is written as one batch (ShopUI::ButtonYes): without it a kill
// between its writes kept the price paid without the item.
TEST_F(KillFault, AtEveryWriteOfAShopPurchaseThePriceAndTheItemGoTogether) {
  testing_support::TempDir probe;
  ASSERT_EQ(inChild([&] { buySkinAndDieAtWrite(probe.path(), INT_MAX); }), 0);
  int writes = 0;
  std::ifstream(probe.path() / "writes-after-buy") >> writes;
  ASSERT_GT(writes, 0) << "the purchase goes through the store";

  for (int n = 1; n <= writes; ++n) {
    SCOPED_TRACE("killed before write " + std::to_string(n) + " of " + std::to_string(writes));
    testing_support::TempDir dir;
    const int status = inChild([&] { buySkinAndDieAtWrite(dir.path(), n); });
    ASSERT_TRUE(diedOrEnded(status));
    // The step's own writes come first, so the earliest kill always lands.
    ASSERT_TRUE(n > 1 || killed(status));
    faults::StoreReader store(dir.path() / "settings.db");
    EXPECT_EQ(store.integrity(), "ok");
    const int coin = store.integer("coin", 0), gold = store.integer("game_res_gold", 0);
    const int owned = store.integer("skinData1", 0);
    const bool before = coin == 5000 && gold == 5000 && owned == 0;
    const bool after = coin == 4000 && gold == 4000 && owned == 1;
    EXPECT_TRUE(before || after) << "coin " << coin << ", gold " << gold << ", skin 1 owned " << owned;
  }
}

TEST_F(KillFault, KilledWhileDrainingTheQueueEveryRecordIsDeliveredOrStillQueued) {
  constexpr int kRecords = 6;
  std::set<std::string> bodies;
  std::string file;
  for (int i = 0; i < kRecords; ++i) {
    Myapi::ObjectLog r{1700000000000 + i, server.url() + "api/logAd?gameid=1003&n=" + std::to_string(i),
                       "{\"n\":" + std::to_string(i) + "}", 0};
    bodies.insert(r.jsonData);
    file += r.toString() + "\n";
  }
  server.setMode(FaultServer::Mode::Good);

  // The first post is the login, which starts the drain; post m + 1 is the
  // m-th queued record. Each round kills the game (the real executable, a
  // process of its own) as one of them arrives, before it is answered.
  for (int post = 2; post <= kRecords + 1; ++post) {
    SCOPED_TRACE("killed at post " + std::to_string(post));
    testing_support::TempDir dir;
    dir.write("log.dat", file);
    const int before = static_cast<int>(server.bodies().size());
    const std::string dataDir = dir.path().string(), url = server.url();
    // Game time runs far faster than the wall clock the posts take: enough of
    // it that the game is still running at the last post however fast it runs.
    std::vector<const char*> argv{DRAWGUARD_BINARY, "--server-url", url.c_str(), "run", "--level", "1",
                                  "--max-seconds", "36000", "--data-dir", dataDir.c_str(), nullptr};
    std::atomic<pid_t> child{0};
    server.onPost(server.posts() + post, [&] { ::kill(child.load(), SIGKILL); });
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, DRAWGUARD_BINARY, nullptr, nullptr, const_cast<char* const*>(argv.data()), environ), 0);
    child = pid;
    int status = 0;
    ::waitpid(pid, &status, 0);
    server.onPost(0, {});
    ASSERT_TRUE(killed(status)) << "the game ended before post " << post;

    std::set<std::string> accounted;
    const auto received = server.bodies();
    accounted.insert(received.begin() + before, received.end());
    for (const std::string& line : faults::fileLines(dir.path() / "log.dat")) {
      Myapi::ObjectLog r;
      ASSERT_TRUE(r.fromData(line)) << line;
      accounted.insert(r.jsonData);
    }
    for (const std::string& b : bodies) EXPECT_TRUE(accounted.count(b)) << b << " is lost";

    // The next start drains what is left.
    Myapi::LogEventApi::ResetInstance();
    GameRun restart(dir.path(), 1);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while ((!faults::fileLines(dir.path() / "log.dat").empty() || restart.world.clock().time < 9) &&
           std::chrono::steady_clock::now() < deadline) {
      restart.frame();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    EXPECT_TRUE(faults::fileLines(dir.path() / "log.dat").empty());
    const auto all = server.bodies();
    for (const std::string& b : bodies)
      EXPECT_NE(std::find(all.begin() + before, all.end(), b), all.end()) << b << " never reached the server";
  }
}

}  // namespace
