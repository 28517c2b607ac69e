#pragma once
// A world over a fresh folder (assets and stored settings both live there),
// its log captured, and the static state of the core types put back to a
// fresh run's between tests.
#include <gtest/gtest.h>

#include "core/object_pooling.h"
#include "engine/log/log.h"
#include "engine/scene/world.h"
#include "engine/store/settings.h"
#include "sdk/base/player_prefs_util.h"
#include "support/temp_dir.h"

class CoreTestWorld : public ::testing::Test {
 protected:
  CoreTestWorld() {
    ObjectPooling::dic_PoolingObject.clear();
    vexra::sdk::PlayerPrefsUtil::Instance().isEncode = false;
  }
  ~CoreTestWorld() override {
    ObjectPooling::dic_PoolingObject.clear();
    vexra::sdk::PlayerPrefsUtil::Instance().isEncode = false;
  }

  void frame() { world.frame(1.0f / 60); }
  engine::Settings& settings() { return world.service<engine::Settings>(); }

  testing_support::TempDir dir;
  engine::World world{{.assetRoot = dir.path(), .dataDir = dir.path()}};
  engine::LogCapture log{world.log()};
};
