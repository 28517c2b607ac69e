#pragma once
// Picks the level of this attempt, loads its asset, and passes the start and
// end signals to every hazard under the level's obstacle root.
#include "core/level.h"
#include "core/singleton.h"

class StageController : public Singleton<StageController> {
 public:
  int LevelId = 0;         // 0: take the stored level
  engine::Ref<Level> currentLevel;
  int maxLevel = 1;
  bool isDevTest = false;  // load LevelId as it is, ignoring stored numbers

  void fields(engine::Fields& f) override {
    f("LevelId", LevelId)("maxLevel", maxLevel)("isDevTest", isDevTest);
  }

  void onStart() override;
  void onFrame() override { GameTestKeyBoard(); }

  void LoadStage(int id);
  void ActiveAction();
  void ActiveComplete();
  void NextStage();
  void BackStage();
  void GameTestKeyBoard();
};
