#include "level_trial.h"

#include "core/stage_controller.h"
#include "core/user_data.h"
#include "engine/scene/object.h"
#include "engine/store/settings.h"
#include "sdk/base/level_store_keys.h"

LevelTrial::LevelTrial(engine::World& world, int level)
    : world_(world), level_(level), stored_{{level_store::kLevel, false, 0}, {level_store::kLevelTextUi, false, 0}} {
  auto& settings = world_.service<engine::Settings>();
  for (StoredLevel& s : stored_) {
    s.present = settings.has(s.key);
    s.value = settings.getInt(s.key, 0);
  }
  UserData::trialLevel = level_;  // the menu and the game show the level played
  // Input hooks run before the frame's pending starts, so a freshly loaded
  // level controller is set before it picks its level.
  hook_ = world_.addHook(engine::Phase::Input, [this](float) {
    if (auto* stage = world_.findFirstActive<StageController>()) {
      stage->isDevTest = true;
      stage->LevelId = level_;
      // Once per load, when the controller has picked: what is played.
      if (stage->currentLevel && reported_.get() != stage) {
        reported_ = stage;
        world_.log().info("trial: playing " + stage->currentLevel->object().name +
                          "; the stored level and progress are left as they are");
      }
    }
    keepStoredLevels();
  });
}

LevelTrial::~LevelTrial() {
  UserData::trialLevel = 0;
  world_.removeHook(hook_);
  keepStoredLevels();
}

void LevelTrial::keepStoredLevels() {
  auto& settings = world_.service<engine::Settings>();
  for (const StoredLevel& s : stored_) {
    if (!s.present) {
      if (settings.has(s.key)) settings.deleteKey(s.key);
    } else if (settings.getInt(s.key, s.value - 1) != s.value) {
      settings.setInt(s.key, s.value);
    }
  }
}
