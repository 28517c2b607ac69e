// How enemies die when something strikes them, and the shooter's one shot.
#include <gtest/gtest.h>

#include <tuple>

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "hazards/bullet.h"
#include "hazards/enemy_bee.h"
#include "hazards/enemy_gun.h"
#include "hazards/enemy_knife.h"
#include "hazards/enemy_lion.h"
#include "hazards/hazard_kit.h"

namespace {

struct Striker {
  const char* name;
  const char* tag;
  // Whether it kills each kind, in the order of kKinds.
  bool kills[4];
};

constexpr const char* kKinds[] = {"Bee", "KnifeMan", "Lion", "Shooter"};

constexpr Striker kStrikers[] = {
    {"Rock", "Obstacle", {true, true, true, true}},
    {"Mesh", "Obstacle", {false, false, false, false}},  // a piece of the drawn stroke
    {"Helix", "Obstacle", {true, false, true, true}},    // the knife walks over spring pads
    {"Crate", "Untagged", {false, false, false, false}},
};

// Whether the enemy shows its dead state, read the way each kind shows it.
bool looksDead(engine::Object* enemy) {
  if (auto* bee = enemy->getComponent<EnemyBee>()) return !bee->mainEnemy->activeSelf();
  if (auto* knife = enemy->getComponent<EnemyKnife>()) return knife->ragdoll->activeSelf();
  if (auto* lion = enemy->getComponent<EnemyLion>()) return lion->isDead;
  if (auto* gun = enemy->getComponent<EnemyGun>()) return gun->ragdoll->activeSelf();
  return false;
}

// No stroke has been released in these: the game state does not matter.
class EnemyStruckTest : public HazardKit, public ::testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(EnemyStruckTest, DiesOnlyFromObstaclesThatAreNotTheStroke) {
  const auto [kind, which] = GetParam();
  const Striker& s = kStrikers[which];
  engine::Object* enemy = spawn(kKinds[kind], {0, 5, 0});
  frame();
  // Dropped onto the enemy's middle from above.
  addProjectile(s.name, s.tag, {0, 8, 0}, {0, -15, 0});
  world.advance(0.4);
  EXPECT_EQ(looksDead(enemy), s.kills[kind]) << kKinds[kind] << " struck by " << s.name;
}

INSTANTIATE_TEST_SUITE_P(All, EnemyStruckTest, ::testing::Combine(::testing::Range(0, 4), ::testing::Range(0, 4)),
                         [](const auto& info) {
                           return std::string(kKinds[std::get<0>(info.param)]) + "_" +
                                  kStrikers[std::get<1>(info.param)].name;
                         });

class EnemyDeathTest : public HazardKit {
 protected:
  // A rock dropped fast onto the enemy from just above it.
  void strike(engine::Object* enemy) {
    addProjectile("Rock", "Obstacle", enemy->transform.position() + engine::Vec3(0, 2, 0), {0, -30, 0});
  }
};

TEST_F(EnemyDeathTest, EachKindShowsItsDeathAndStopsChasing) {
  placeCharacter({0, 0, 0});
  engine::Object* bee = spawn("Bee", {-4, 4, 0});
  engine::Object* knife = spawn("KnifeMan", {-6, 0.8f, 0});
  engine::Object* lion = spawn("Lion", {6, 0, 0});
  frame();
  startAction();
  for (engine::Object* e : {bee, knife, lion}) strike(e);
  world.advance(0.3);

  auto* b = bee->getComponent<EnemyBee>();
  EXPECT_FALSE(b->isAction);
  EXPECT_FALSE(b->mainEnemy->activeSelf());
  EXPECT_FALSE(bee->getComponent<engine::SphereCollider>()->enabled());

  auto* k = knife->getComponent<EnemyKnife>();
  EXPECT_FALSE(k->isAction);
  EXPECT_FALSE(k->mainEnemy->activeSelf());
  EXPECT_TRUE(k->ragdoll->activeSelf());
  EXPECT_FALSE(knife->getComponent<engine::CapsuleCollider>()->enabled());
  EXPECT_EQ(k->Smoke->playCount(), 1);

  auto* l = lion->getComponent<EnemyLion>();
  EXPECT_FALSE(l->isAction);
  EXPECT_EQ(stateOf(lion), "Dead");
  auto* box = lion->getComponent<engine::BoxCollider>();
  EXPECT_EQ(box->size(), engine::Vec3(1.26f, 0.31f, 0));
  EXPECT_EQ(box->center(), engine::Vec3(-0.06f, 0.158f, 0));
  EXPECT_TRUE(box->enabled()) << "the lying lion stays solid";
  EXPECT_FALSE(lion->getComponent<engine::CapsuleCollider>()->enabled());
  EXPECT_EQ(l->Smoke->playCount(), 1);

  // A second blow changes nothing more: the smoke stays at one.
  strike(lion);
  world.advance(0.3);
  EXPECT_EQ(l->Smoke->playCount(), 1);
  world.advance(1.0);
  EXPECT_FALSE(player->isDead);
  winLevel();
  EXPECT_EQ(stateOf(lion), "Dead") << "Complete() leaves a dead lion lying";
}

class ShooterTest : public HazardKit {
 protected:
  // The shooter faces +x (its prefab's bullet flies that way), the character 4 units ahead.
  void setUpShot() {
    placeCharacter({0, 0, 0});
    shooter = spawn("Shooter", {-4, 0, 0});
    gun = shooter->getComponent<EnemyGun>();
    frame();
  }
  engine::Object* shooter = nullptr;
  EnemyGun* gun = nullptr;
};

TEST_F(ShooterTest, FiresItsBulletOnceAfterAShortDelay) {
  setUpShot();
  EXPECT_FALSE(gun->bullet->activeSelf());
  startAction();
  EXPECT_EQ(stateOf(shooter), "Shoot");
  world.advance(0.05);
  EXPECT_FALSE(gun->bullet->activeSelf());
  world.advance(0.1);
  EXPECT_TRUE(gun->isAction);
  ASSERT_TRUE(gun->bullet->activeSelf());
  EXPECT_EQ(gun->bullet->getComponent<Bullet>()->speed, gun->bulletSpeed);
  const float x = gun->bullet->transform.position().x;
  world.advance(0.1);
  EXPECT_GT(gun->bullet->transform.position().x, x + 0.5f) << "flying towards the character";
  EXPECT_EQ(shooter->transform.position(), engine::Vec3(-4, 0, 0)) << "the shooter never moves";
}

TEST_F(ShooterTest, CheersAfterItsBulletKillsAndIdlesAfterAWin) {
  setUpShot();
  startAction();
  ASSERT_TRUE(runUntil([&] { return player->isDead; }, 2));
  EXPECT_EQ(lossCause(), "trigger") << "the bullet kills by the character's contact rule";
  EXPECT_EQ(stateOf(shooter), "Cheer");
  EXPECT_FALSE(gun->isAction);
  EXPECT_FALSE(gun->bullet) << "the bullet is gone on reaching the character";
}

TEST_F(ShooterTest, IdlesAfterAWin) {
  setUpShot();
  startAction();
  world.advance(0.2);
  winLevel();
  EXPECT_EQ(stateOf(shooter), "Idle");
}

}  // namespace
