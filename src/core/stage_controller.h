#pragma once
// Picks the level of this attempt, loads its asset, and passes the start and
// end signals to every hazard under the level's obstacle root.
#include <filesystem>

#include "core/level.h"
#include "core/singleton.h"

// A level played from a file anywhere (a player-made one) in place of the
// numbered shipped levels; its prefabs come from the game's asset folder.
// Set `path` before the "Game" scene loads; every load of it plays that file.
class LevelFile : public engine::Service {
 public:
  explicit LevelFile(engine::World& world) : world_(world) {}
  std::filesystem::path path;
  // The file as a template, read once; null (the fault, naming the file,
  // reported to the world) when it cannot be read or built.
  engine::Object* load();

 private:
  engine::World& world_;
  engine::Ref<engine::Object> loaded_;
};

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
