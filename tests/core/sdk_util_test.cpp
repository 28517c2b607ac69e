// SdkUtil: prefixed log lines, filtered by levelLog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/world.h"
#include "sdk/base/sdk_util.h"

namespace {

using vexra::sdk::SdkUtil;

// Sends lines through the static logging functions and reads them back from a live world's log,
// once with every level passing and once filtered. A capture collects the text and an extra sink
// collects the levels.
TEST(SdkUtilTest, LogsWithPrefixAtTheChosenLevels) {
  engine::World world;
  engine::LogCapture log(world.log());
  std::vector<engine::LogLevel> levels;
  world.log().addSink([&](engine::LogLevel l, const std::string&) { levels.push_back(l); });

  SdkUtil::logd("d");
  SdkUtil::logW("w");
  SdkUtil::logE("e");
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"mysdk: d", "mysdk: w", "mysdk: e"}));
  EXPECT_EQ(levels, (std::vector<engine::LogLevel>{engine::LogLevel::Info, engine::LogLevel::Warning,
                                                   engine::LogLevel::Error}));

  // At 2 only errors pass. The setting is static, so it is put back to 0 for later tests.
  SdkUtil::levelLog = 2;
  log.clear();
  SdkUtil::logd("d");
  SdkUtil::logW("w");
  SdkUtil::logE("e");
  SdkUtil::levelLog = 0;
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"mysdk: e"}));
}

}  // namespace
