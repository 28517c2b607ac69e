// The log server down, slow, failing, babbling or hanging up mid-answer: the
// game keeps stepping frames while the post is out, the event waits in the
// pending-log file, and it is delivered once the server is well again.
#include <gtest/gtest.h>

#include "engine/net/http_client.h"
#include "fault_support.h"
#include "sdk/services/api_manager.h"
#include "sdk/services/log_event_api.h"
#include "support/temp_dir.h"

namespace {

using faults::FaultServer;
using Mode = FaultServer::Mode;

class ServerFault : public ::testing::TestWithParam<Mode> {
 protected:
  ServerFault() { Myapi::ApiManager::setServerUrl(server.url()); }
  ~ServerFault() override {
    Myapi::ApiManager::setServerUrl("");
    Myapi::LogEventApi::ResetInstance();
  }
  // Steps frames until done() or a generous wall-clock bound. While a post is
  // out, frames come about as often as on a screen, so that game time and
  // the transfer's time keep roughly in step.
  static bool stepUntil(faults::GameRun& run, const std::function<bool()>& done) {
    auto& http = run.world.service<engine::HttpClient>();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      run.frame();
      std::this_thread::sleep_for(std::chrono::microseconds(http.inFlight() > 0 ? 8000 : 100));
    }
    return done();
  }
  FaultServer server;
  testing_support::TempDir dir;
};

TEST_P(ServerFault, FramesGoOnTheEventWaitsOnDiskAndDrainsWhenTheServerIsWell) {
  server.setMode(GetParam());
  Myapi::LogEventApi::ResetInstance();
  faults::GameRun run(dir.path(), 1);
  ASSERT_TRUE(run.loaded);
  auto& http = run.world.service<engine::HttpClient>();
  // The slow server answers after the client has given up; both limits are
  // scaled down from the game's 30 seconds so that the test stays short.
  http.setTimeouts({.connectSeconds = 1, .totalSeconds = 1});
  const auto queueFile = dir.path() / "log.dat";

  // The login is queued 3 s into the game, and posted once it is on disk.
  auto& uploader = Myapi::LogEventApi::Instance();
  ASSERT_TRUE(stepUntil(run, [&] { return uploader.firstPostPending(); }));
  const double postedAt = run.world.clock().time;
  int framesWhileOut = 0;
  ASSERT_TRUE(stepUntil(run, [&] {
    if (http.inFlight() > 0) ++framesWhileOut;
    return !uploader.firstPostPending() && http.inFlight() == 0 && !faults::fileLines(queueFile).empty();
  }));
  if (GetParam() == Mode::Slow) {
    EXPECT_GT(framesWhileOut, 30) << "frames ran while the answer was awaited";
  }
  ASSERT_LT(run.world.clock().time, 8) << "the event failed before the queue is pushed";

  const auto queued = faults::fileLines(queueFile);
  ASSERT_EQ(queued.size(), 1u);
  Myapi::ObjectLog record;
  ASSERT_TRUE(record.fromData(queued[0]));
  EXPECT_NE(record.jsonData.find("\"country\""), std::string::npos) << record.jsonData;
  EXPECT_GT(run.world.clock().time, postedAt);

  // Well again before the push 8 s in: the queue drains and the file empties.
  server.setMode(Mode::Good);
  ASSERT_TRUE(stepUntil(run, [&] {
    return run.world.clock().time > 8 && http.inFlight() == 0 && faults::fileLines(queueFile).empty();
  }));
  const auto bodies = server.bodies();
  EXPECT_NE(std::find(bodies.begin(), bodies.end(), record.jsonData), bodies.end());
}

std::string moodName(const ::testing::TestParamInfo<Mode>& info) {
  static const char* const kNames[] = {"Good", "Down", "Slow", "Error500", "Garbage", "CloseMidAnswer"};
  return kNames[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Moods, ServerFault,
                         ::testing::Values(Mode::Down, Mode::Slow, Mode::Error500, Mode::Garbage, Mode::CloseMidAnswer),
                         moodName);

}  // namespace
