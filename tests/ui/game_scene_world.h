#pragma once
// The shipped "Game" scene over a fresh data folder, stepped with the fixed
// frame time, with the per-process flags of the screens put back to a fresh
// program's before each test.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/object_pooling.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/scene/world.h"
#include "engine/store/settings.h"
#include "engine/ui/rect_transform.h"
#include "sdk/base/player_prefs_util.h"
#include "support/temp_dir.h"
#include "ui/main_ui.h"
#include "ui/tutorial_ui.h"
#include "ui/ui_controller.h"

class GameSceneWorld : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60;

  GameSceneWorld() {
    ObjectPooling::dic_PoolingObject.clear();
    vexra::sdk::PlayerPrefsUtil::Instance().isEncode = false;
    TutorialUI::isShow = true;
    MainUI::isStart = true;
  }
  ~GameSceneWorld() override { ObjectPooling::dic_PoolingObject.clear(); }

  engine::Settings& settings() { return world.service<engine::Settings>(); }
  double now() const { return world.clock().time; }
  void frame() { world.frame(kFrame); }

  // Loads "Game" and runs its first frame.
  void load() {
    ASSERT_TRUE(world.loadSceneNow("Game")) << (world.assetErrors().empty() ? "" : world.assetErrors().front());
    frame();
  }
  // Plays the scene again, as the end of an attempt does, and runs its first frame.
  void reload() {
    world.loadScene("Game");
    frame();  // the load happens at the end of this frame
    frame();
  }
  // The first load of a test, or a reload after it.
  void startAttempt() {
    if (world.sceneName() == "Game") reload();
    else load();
  }
  UIController& ui() { return *UIController::Instance(); }

  // Steps frames until `time` (game seconds) has been reached.
  void runUntil(double time) {
    while (now() < time - 1e-6) frame();
  }
  // Steps frames until `done` holds, at most `limit` seconds; the time it held at, or -1.
  double timeWhen(const std::function<bool()>& done, double limit) {
    const double end = now() + limit;
    while (now() < end) {
      frame();
      if (done()) return now();
    }
    return -1;
  }

  // A press and release of the pointer on the middle of an interface element.
  void tap(const engine::Object& element) {
    const engine::PixelRect r = engine::uiPlacementOf(element).rect;
    const engine::Vec2 p{r.x + r.width / 2, r.y + r.height / 2};
    auto& input = world.service<engine::Input>();
    input.pointerDown(p);
    frame();
    input.pointerUp(p);
    frame();
  }

  testing_support::TempDir dir;
  engine::World world{{.dataDir = dir.path(), .seed = 1}};
  engine::LogCapture log{world.log()};
};
