#pragma once
// `play --level N`: a trial of one level that leaves the player's progress
// as it is. On every scene load the level controller takes its
// developer-test path (it loads LevelId as given, ignoring the stored level
// numbers), and the stored level numbers that a win or the level keys would
// advance are put back at the start of the next frame.
#include "engine/scene/ref.h"
#include "engine/scene/world.h"

class StageController;

class LevelTrial {
 public:
  LevelTrial(engine::World& world, int level);
  ~LevelTrial();
  LevelTrial(const LevelTrial&) = delete;
  LevelTrial& operator=(const LevelTrial&) = delete;

 private:
  struct StoredLevel {
    const char* key;
    bool present;
    int value;
  };
  void keepStoredLevels();

  engine::World& world_;
  int level_;
  int hook_;
  engine::Ref<StageController> reported_;  // the controller whose level was logged
  StoredLevel stored_[2];
};
