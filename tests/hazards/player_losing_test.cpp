// How the character loses: deadly trigger contacts, an enemy's attack,
// leaning over and falling out of the level.
#include <gtest/gtest.h>

#include "hazards/character_test_world.h"

namespace {

using engine::Vec3;

// Covers the ways an attempt is lost and what each one sets off. A deadly trigger plays sound and
// smoke, swaps in the ragdoll and stops the hazards; Die does the same without sound or smoke; a
// tilt only swaps the bodies; a fall swaps nothing. In each case the game must be in ACTION, and
// losing moves it to COMPLETE, which also blocks a second loss. The probe's onComplete hook
// records the state at the moment the hazards are stopped, so that the order can be checked.
class PlayerLosingTest : public CharacterTestWorld {};

TEST_F(PlayerLosingTest, BeforeActionTheCharacterFloatsAsATriggerAndActionMakesItSolidAndHeavy) {
  EXPECT_FALSE(body->useGravity());
  EXPECT_FALSE(body->isKinematic());
  EXPECT_TRUE(volume->isTrigger());
  const float y = root->transform.position().y;
  world.advance(0.5);
  EXPECT_FLOAT_EQ(root->transform.position().y, y);

  startAction();
  EXPECT_TRUE(body->useGravity());
  EXPECT_FALSE(volume->isTrigger());
  // Half a second of ordinary gravity is a drop of about 1.2 units, well past the 0.5 asked for.
  world.advance(0.5);
  EXPECT_LT(root->transform.position().y, y - 0.5f);
}

TEST_F(PlayerLosingTest, DeadlyContactIsIgnoredOutsideAction) {
  // Placed ten units away so that the physics finds no overlap of its own, and the only contacts
  // are the direct calls below.
  engine::Object* spikes = addTrigger("Spikes", "Obstacle", 0, {10, 0, 0});
  auto* collider = spikes->getComponent<engine::BoxCollider>();
  for (GameState state : {GameState::MENU, GameState::DRAW, GameState::COMPLETE}) {
    master->gameState = state;
    player->onTriggerBegin(*collider);
  }
  EXPECT_FALSE(player->isDead);
  EXPECT_FALSE(ragdollShown());
  EXPECT_EQ(player->Smoke->playCount(), 0);
  EXPECT_EQ(probe->completes, 0);
  EXPECT_EQ(losses(), 0);
}

// Either condition is enough alone: the zone at the end is untagged and kills by its layer. The
// harmless tags come first, because after a death the state is no longer ACTION and nothing more
// could be learned from them.
TEST_F(PlayerLosingTest, OnlyObstacleTagOrBlockMapLayerIsDeadly) {
  startAction();
  for (const char* tag : {"Untagged", "Enemy", "Player", "PlaneRay"}) {
    engine::Object* harmless = addTrigger(tag, tag, 0, {10, 0, 0});
    player->onTriggerBegin(*harmless->getComponent<engine::BoxCollider>());
  }
  EXPECT_FALSE(player->isDead);
  EXPECT_EQ(master->gameState, GameState::ACTION);

  engine::Object* zone = addTrigger("Zone", "Untagged", kBlockMapLayer, {10, 0, 0});
  player->onTriggerBegin(*zone->getComponent<engine::BoxCollider>());
  EXPECT_TRUE(player->isDead);
  EXPECT_EQ(losses(), 1);
}

TEST_F(PlayerLosingTest, DeadlyContactInActionKillsInOrder) {
  startAction();
  // What has happened by the time the hazards are told to stop.
  bool shown = false, smoked = false, trigger = false, dead = false, soundPlayed = false;
  // Starts at a value that cannot be right, so the later comparison with ACTION fails if the hook
  // never runs.
  GameState stateAtComplete = GameState::MENU;
  // Values are copied inside the hook, because after the frame everything has happened and the
  // order can no longer be seen.
  probe->onComplete = [&] {
    shown = ragdollShown();
    smoked = player->Smoke->playCount() == 1 && player->isPlaySmoke;
    trigger = volume->isTrigger();
    dead = player->isDead;
    soundPlayed = plays("audio/sfx_lose") == 1;
    stateAtComplete = master->gameState;
  };
  // A real overlap found by the physics step, not a direct call.
  addTrigger("Saw", "Obstacle", 0, root->transform.position() + Vec3(0, 0.8f, 0));
  frame();

  EXPECT_EQ(probe->completes, 1);
  EXPECT_TRUE(shown);
  EXPECT_TRUE(smoked);
  EXPECT_TRUE(trigger);
  EXPECT_TRUE(dead);
  EXPECT_TRUE(soundPlayed);
  EXPECT_EQ(stateAtComplete, GameState::ACTION);  // the loss is declared last
  EXPECT_EQ(master->gameState, GameState::COMPLETE);
  EXPECT_FALSE(master->isWin);
  EXPECT_EQ(losses(), 1);
  EXPECT_EQ(lossCause(), "trigger");
}

TEST_F(PlayerLosingTest, TwoDeadlyContactsInOneStepLoseOnceAndSmokeOnce) {
  startAction();
  const Vec3 chest = root->transform.position() + Vec3(0, 0.8f, 0);
  auto* a = addTrigger("Spike A", "Obstacle", 0, chest)->addComponent<TriggerCounter>();
  auto* b = addTrigger("Spike B", "Untagged", kBlockMapLayer, chest)->addComponent<TriggerCounter>();
  frame();
  ASSERT_EQ(a->begins, 1);  // both contacts did arrive in that step
  ASSERT_EQ(b->begins, 1);
  // The first contact sets the game to COMPLETE, so the second one in the same step finds the
  // state wrong and does nothing.
  EXPECT_EQ(losses(), 1);
  EXPECT_EQ(probe->completes, 1);
  EXPECT_EQ(plays("audio/sfx_lose"), 1);
  EXPECT_EQ(player->Smoke->playCount(), 1);

  // Even a kill that got through again would not smoke a second time.
  master->gameState = GameState::ACTION;
  player->onTriggerBegin(*a->object().getComponent<engine::BoxCollider>());
  EXPECT_EQ(player->Smoke->playCount(), 1);
}

TEST_F(PlayerLosingTest, DieSwapsBodiesStopsHazardsThenLosesWithoutSoundOrSmoke) {
  startAction();
  bool shown = false, dead = false, trigger = false;
  GameState stateAtComplete = GameState::MENU;
  // The same snapshot as for a deadly contact: bodies swapped, isDead set and the collider made a
  // trigger before the hazards stop, with the loss declared after them.
  probe->onComplete = [&] {
    shown = ragdollShown();
    dead = player->isDead;
    trigger = volume->isTrigger();
    stateAtComplete = master->gameState;
  };
  player->Die();
  EXPECT_EQ(probe->completes, 1);
  EXPECT_TRUE(shown);
  EXPECT_TRUE(dead);
  EXPECT_TRUE(trigger);
  EXPECT_EQ(stateAtComplete, GameState::ACTION);
  EXPECT_EQ(master->gameState, GameState::COMPLETE);
  EXPECT_EQ(losses(), 1);
  // A different cause from the trigger path, so the two kinds of death can be told apart.
  EXPECT_EQ(lossCause(), "attack");
  EXPECT_EQ(plays("audio/sfx_lose"), 0);
  EXPECT_EQ(player->Smoke->playCount(), 0);
  EXPECT_EQ(player->Blood->playCount(), 0);  // the attacker plays it
}

struct RollCase {
  float roll;
  bool loses;
};

class PlayerTiltTest : public CharacterTestWorld, public ::testing::WithParamInterface<RollCase> {};

TEST_P(PlayerTiltTest, LeaningPastFifteenDegreesLoses) {
  master->gameState = GameState::ACTION;  // gravity stays off: only the roll changes
  root->transform.setEulerAngles({0, 0, GetParam().roll});
  frame();
  if (GetParam().loses) {
    EXPECT_EQ(losses(), 1);
    EXPECT_EQ(lossCause(), "tilt");
    EXPECT_TRUE(ragdollShown());
    EXPECT_TRUE(volume->isTrigger());
    EXPECT_FALSE(player->isDead);  // tipping over is no death: enemies and hazards go on
    EXPECT_EQ(probe->completes, 0);
    EXPECT_EQ(player->Smoke->playCount(), 0);
    EXPECT_EQ(plays("audio/sfx_lose"), 0);
  } else {
    EXPECT_EQ(losses(), 0);
    EXPECT_FALSE(ragdollShown());
    EXPECT_EQ(master->gameState, GameState::ACTION);
  }
}

// The losing rolls lie between 15 and 90 degrees and, on the other side, between 270 and 345, with
// all four limits excluded. A roll of -16 reads as 344 and loses, while -15 reads as 345 and
// stays. From 90 to 270 nothing happens, even upside down.
INSTANTIATE_TEST_SUITE_P(Rolls, PlayerTiltTest,
                         ::testing::Values(RollCase{0, false}, RollCase{15, false}, RollCase{16, true},
                                           RollCase{60, true}, RollCase{89, true}, RollCase{90, false},
                                           RollCase{135, false}, RollCase{180, false}, RollCase{270, false},
                                           RollCase{271, true}, RollCase{344, true}, RollCase{345, false},
                                           RollCase{-16, true}, RollCase{-15, false}),
                         [](const ::testing::TestParamInfo<RollCase>& info) {
                           const int roll = static_cast<int>(info.param.roll);
                           // Test names may not contain a minus sign, so -16 becomes
                           // "Minus16Loses".
                           return (roll < 0 ? "Minus" + std::to_string(-roll) : std::to_string(roll)) +
                                  (info.param.loses ? "Loses" : "Stays");
                         });

TEST_F(PlayerLosingTest, TiltIsCheckedOnlyInAction) {
  root->transform.setEulerAngles({0, 0, 40});
  // The same lean of 40 degrees would lose at once in ACTION.
  frame();  // DRAW
  EXPECT_EQ(losses(), 0);
  EXPECT_FALSE(ragdollShown());
}

TEST_F(PlayerLosingTest, FallingBelowMinusTwelveLosesOnlyInAction) {
  struct Case {
    GameState state;
    bool won;
    float y;
    bool loses;
  };
  // The losing row must stay last: losses() is a running total, and each earlier row expects it to
  // be still 0. The two ACTION rows lie just either side of the limit of -12.
  const Case cases[] = {
      {GameState::DRAW, false, -13, false},
      {GameState::COMPLETE, true, -13, false},  // won, then dropped out of the level
      {GameState::ACTION, false, -11.9f, false},
      {GameState::ACTION, false, -12.1f, true},
  };
  for (const Case& c : cases) {
    master->gameState = c.state;
    master->isWin = c.won;
    // Setting the height directly skips the fall, and gravity is still off, so one frame tests
    // exactly this y.
    root->transform.setPosition({0, c.y, 0});
    frame();
    EXPECT_EQ(losses(), c.loses ? 1 : 0) << "y " << c.y;
  }
  EXPECT_EQ(lossCause(), "fall");
  EXPECT_FALSE(ragdollShown());  // falling out swaps nothing
  EXPECT_EQ(probe->completes, 0);
}

}  // namespace
