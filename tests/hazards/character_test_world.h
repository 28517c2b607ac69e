#pragma once
// A small game around the character built from assets/prefabs/Character.json:
// the game controller, player records, sound, and a stage controller whose
// level (an obstacle root with a probe that records Complete()) the test
// gives it. Stored settings live in a fresh folder.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/attempt_outcome.h"
#include "core/game_master.h"
#include "core/hazard_interfaces.h"
#include "core/level.h"
#include "core/player_data.h"
#include "core/stage_controller.h"
#include "core/utils.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/log/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/world.h"
#include "hazards/player_controller.h"
#include "support/temp_dir.h"
#include "ui/audio_manager.h"

// Records Complete() calls; `onComplete` looks at the scene at that moment.
class CompleteProbe : public engine::Component, public IComplete {
 public:
  int completes = 0;
  std::function<void()> onComplete;
  void Complete() override {
    ++completes;
    if (onComplete) onComplete();
  }
};

// Counts the trigger contacts that reach its object.
class TriggerCounter : public engine::Component {
 public:
  int begins = 0;
  void onTriggerBegin(engine::Collider&) override { ++begins; }
};

class HazardTestWorld : public ::testing::Test {
 protected:
  static constexpr int kBlockMapLayer = 9;

  HazardTestWorld() {
    world.layers().define(kBlockMapLayer, "BlockMap");
    engine::Object* game = world.createObject("Game");
    game->addComponent<PlayerData>();
    master = game->addComponent<GameMaster>();
    // Disabled so that it loads no level asset of its own; it still answers
    // as the stage controller and passes Complete() to the level set here.
    stage = game->addComponent<StageController>();
    stage->setEnabled(false);
    engine::Object* levelRoot = world.createObject("Level");
    auto* level = levelRoot->addComponent<Level>();
    level->timeSurviveToWin = 1000;  // no win by time during a test
    obstacles = world.createObject("Obstacles", levelRoot);
    level->Obstacles = obstacles;
    probe = obstacles->addComponent<CompleteProbe>();
    stage->currentLevel = level;

    engine::Object* sound = world.createObject("Sound");
    auto* source = sound->addComponent<engine::AudioSource>();
    audio = sound->addComponent<AudioManager>();
    audio->audioSource = source;
    audio->sfx_lose = "audio/sfx_lose";
    audio->sfx_win = "audio/sfx_win";
  }

  void frame() { world.frame(1.0f / 60); }

  // Losses declared so far: each adds one to the stored death counter.
  int losses() const { return Utils::CountPlayerDie() - 1; }
  std::string lossCause() { return world.service<AttemptOutcome>().cause(); }
  int plays(const std::string& clipPath) {
    int n = 0;
    for (const auto& p : world.service<engine::Audio>().plays()) n += p.path == clipPath;
    return n;
  }

  // A still trigger volume (no body of its own).
  engine::Object* addTrigger(const std::string& name, const std::string& tag, int layer, engine::Vec3 position,
                             engine::Vec3 size = {1, 1, 1}) {
    engine::Object* o = world.createObject(name);
    o->tag = tag;
    o->setLayer(layer);
    o->transform.setPosition(position);
    auto* box = o->addComponent<engine::BoxCollider>();
    box->setSize(size);
    box->setTrigger(true);
    return o;
  }

  engine::Object* addGround(float topY) {
    engine::Object* o = world.createObject("Ground");
    o->transform.setPosition({0, topY - 0.5f, 0});
    o->addComponent<engine::BoxCollider>()->setSize({40, 1, 40});
    return o;
  }

  testing_support::TempDir dir;
  engine::World world{{.dataDir = dir.path()}};  // the project's own assets
  engine::LogCapture log{world.log()};
  GameMaster* master = nullptr;
  StageController* stage = nullptr;
  AudioManager* audio = nullptr;
  engine::Object* obstacles = nullptr;
  CompleteProbe* probe = nullptr;
};

class CharacterTestWorld : public HazardTestWorld {
 protected:
  CharacterTestWorld() {
    engine::Object* templ = world.loadAsset("prefabs/Character");
    EXPECT_TRUE(templ) << (world.assetErrors().empty() ? "" : world.assetErrors().back());
    if (!templ) return;
    root = world.instantiate(*templ);
    player = root->getComponent<PlayerController>();
    body = root->getComponent<engine::Rigidbody>();
    volume = root->getComponent<engine::BoxCollider>();
    frame();  // before-first-frame: the game enters DRAW, the character dresses again
  }

  void startAction() {
    master->gameState = GameState::ACTION;
    player->Action();
  }

  bool ragdollShown() const { return player->playerRagdoll->activeSelf() && !player->playerObj->activeSelf(); }

  static std::vector<std::string> childNames(const engine::Object& o) {
    std::vector<std::string> names;
    for (const engine::Object* c : o.children()) names.push_back(c->name);
    return names;
  }

  engine::Object* root = nullptr;
  PlayerController* player = nullptr;
  engine::Rigidbody* body = nullptr;
  engine::BoxCollider* volume = nullptr;
};
