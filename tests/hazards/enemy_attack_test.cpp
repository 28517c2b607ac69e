// The three attackers: when an attack starts, how it lands, and what stops it.
// The shipped prefabs are used throughout, with the character standing on a
// floor at the origin (its root, the point enemies aim at, is at its feet).
#include <gtest/gtest.h>

#include "hazards/enemy_bee.h"
#include "hazards/enemy_knife.h"
#include "hazards/enemy_lion.h"
#include "hazards/hazard_kit.h"
#include "hazards/hazard_rules.h"

namespace {

// Speed 0: the enemy stays where the case puts it, so the test reads the
// attack condition alone.
void holdStill(engine::Object* enemy) {
  if (auto* bee = enemy->getComponent<EnemyBee>()) bee->speed = 0;
  if (auto* knife = enemy->getComponent<EnemyKnife>()) knife->speed = 0;
  if (auto* lion = enemy->getComponent<EnemyLion>()) lion->speed = 0;
}

// Enemy models face +x at yaw 0 and -x at yaw -180.
bool facesLeft(const engine::Object* o) { return o->transform.right().x < -0.999f; }
bool facesRight(const engine::Object* o) { return o->transform.right().x > 0.999f; }

struct ConditionCase {
  const char* label;
  const char* prefab;
  engine::Vec3 position;  // of the enemy's root; the character's root is at the origin
  bool strokeBetween;     // a piece of the drawn stroke at x = 0.75, across the sight line
  bool attacks;
};

class AttackConditionTest : public HazardKit, public ::testing::WithParamInterface<ConditionCase> {};

TEST_P(AttackConditionTest, StartsAnAttackExactlyWhenTheConditionHolds) {
  const ConditionCase& c = GetParam();
  placeCharacter({0, 0, 0});
  engine::Object* enemy = spawn(c.prefab, c.position);
  ASSERT_TRUE(enemy);
  holdStill(enemy);
  if (c.strokeBetween) addStrokePiece({0.75f, 0.8f, 0}, {0.2f, 1.6f, 1});
  frame();
  startAction();
  world.advance(0.1);
  EXPECT_EQ(stateOf(enemy) == "Attack", c.attacks) << c.label << ": " << stateOf(enemy);
}

// The knife's root is at mid-body, 0.8 above its feet; the lion's at its feet.
INSTANTIATE_TEST_SUITE_P(
    Cases, AttackConditionTest,
    ::testing::Values(
        ConditionCase{"bee within 1.5", "Bee", {1.0f, 1.0f, 0}, false, true},
        ConditionCase{"bee beyond 1.5", "Bee", {1.2f, 1.0f, 0}, false, false},
        ConditionCase{"bee close behind the stroke", "Bee", {1.3f, 0.5f, 0}, true, true},
        ConditionCase{"knife in sight within 1.7", "KnifeMan", {1.3f, 0.8f, 0}, false, true},
        ConditionCase{"knife in sight beyond 1.7", "KnifeMan", {1.6f, 0.8f, 0}, false, false},
        ConditionCase{"knife behind the stroke", "KnifeMan", {1.3f, 0.8f, 0}, true, false},
        ConditionCase{"lion level within 2.3", "Lion", {2.2f, 0, 0}, false, true},
        ConditionCase{"lion level beyond 2.3", "Lion", {2.4f, 0, 0}, false, false},
        ConditionCase{"lion 1.1 above", "Lion", {1.5f, 1.1f, 0}, false, true},
        ConditionCase{"lion 1.3 above", "Lion", {1.5f, 1.3f, 0}, false, false},
        ConditionCase{"lion close behind the stroke", "Lion", {1.9f, 0, 0}, true, true}),
    [](const auto& info) {
      std::string name = info.param.label;
      for (char& ch : name)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

class EnemyAttackTest : public HazardKit {};

TEST_F(EnemyAttackTest, KnifeWithNothingOnItsMaskAheadNeverAttacks) {
  placeCharacter({0, 0, 0});
  engine::Object* enemy = spawn("KnifeMan", {1.2f, 0.8f, 0});
  holdStill(enemy);
  enemy->getComponent<EnemyKnife>()->mask = engine::LayerMask{{"DrawObject"}, 0};
  frame();
  startAction();
  world.advance(1.0);
  EXPECT_EQ(stateOf(enemy), "Run");
  EXPECT_FALSE(player->isDead);
}

// From a few units away each attacker runs or flies in, attacks, and kills
// with one Die(): one loss, the character's blood, the attacker settled.
class AttackerKillTest : public HazardKit, public ::testing::WithParamInterface<const char*> {};

TEST_P(AttackerKillTest, ChasesAndKillsOnce) {
  placeCharacter({0, 0, 0});
  const std::string prefab = GetParam();
  const engine::Vec3 start = prefab == "Bee" ? engine::Vec3(-3, 2.5f, 0)
                             : prefab == "KnifeMan" ? engine::Vec3(-3.5f, 0.8f, 0)
                                                    : engine::Vec3(-4, 0, 0);
  engine::Object* enemy = spawn(prefab, start);
  frame();
  world.advance(0.5);
  EXPECT_LT(glm::distance(enemy->transform.position(), start), 1e-4f) << "nothing moves before the stroke is released";

  startAction();
  ASSERT_TRUE(runUntil([&] { return player->isDead; }, 6)) << "still alive; enemy at x "
                                                           << enemy->transform.position().x;
  world.advance(1.5);  // every pending attack routine has finished
  EXPECT_EQ(losses(), 1);
  EXPECT_EQ(lossCause(), "attack");
  EXPECT_EQ(player->Blood->playCount(), 1);
  EXPECT_EQ(stateOf(enemy), "Idle");
  if (auto* lion = enemy->getComponent<EnemyLion>()) {
    EXPECT_TRUE(lion->rb->isKinematic());
    EXPECT_TRUE(log.contains("attack"));
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, AttackerKillTest, ::testing::Values("Bee", "KnifeMan", "Lion"));

TEST_F(EnemyAttackTest, AnAttackUnderWayStillKillsAfterTheAttackerDies) {
  placeCharacter({0, 0, 0});
  engine::Object* bee = spawn("Bee", {1.0f, 1.0f, 0});
  holdStill(bee);
  frame();
  startAction();
  world.advance(0.1);
  ASSERT_EQ(stateOf(bee), "Attack");

  addProjectile("Rock", "Obstacle", {1, 4, 0}, {0, -20, 0});
  world.advance(0.2);
  ASSERT_FALSE(bee->getComponent<EnemyBee>()->mainEnemy->activeSelf()) << "the rock has killed the bee";
  EXPECT_FALSE(player->isDead);
  world.advance(0.5);
  EXPECT_TRUE(player->isDead);
  EXPECT_EQ(losses(), 1);
}

TEST_F(EnemyAttackTest, AnAttackThatLandsAfterAWinKillsNobody) {
  placeCharacter({0, 0, 0});
  engine::Object* lion = spawn("Lion", {2.0f, 0, 0});
  holdStill(lion);
  frame();
  startAction();
  world.advance(0.1);
  ASSERT_EQ(stateOf(lion), "Attack");
  winLevel();
  world.advance(1.0);
  EXPECT_FALSE(player->isDead);
  EXPECT_EQ(losses(), 0);
  EXPECT_EQ(stateOf(lion), "Idle");
}

// Once the character is dead every chase stops: the knife stops setting its
// velocity and so does not turn any more either.
TEST_F(EnemyAttackTest, ChaseStopsOnceTheCharacterIsDead) {
  placeCharacter({0, 0, 0});
  engine::Object* knife = spawn("KnifeMan", {-3, 0.8f, 0});
  frame();
  startAction();
  world.advance(0.2);
  player->isDead = true;  // no Complete(): the chase stops on this alone
  ASSERT_TRUE(facesRight(knife));
  root->transform.setPosition({-6, 0, 0});  // behind it now
  world.advance(0.3);
  EXPECT_TRUE(facesRight(knife));
}

TEST_F(EnemyAttackTest, FacingRules) {
  placeCharacter({0, 0, 0});
  const engine::Quat left = engine::fromEuler({0, -180, 0});
  // Far from the character and from each other: nobody attacks or touches.
  engine::Object* bee = spawn("Bee", {4, 4, 0});
  engine::Object* knife = spawn("KnifeMan", {4, 0.8f, 0});
  engine::Object* lion = spawn("Lion", {0.05f, 4, 0});  // level with the character
  lion->transform.setRotation(left);
  for (engine::Object* e : {bee, knife, lion}) holdStill(e);
  frame();
  startAction();
  world.advance(0.1);
  EXPECT_TRUE(facesLeft(bee)) << "the bee faces the character at Action()";
  EXPECT_TRUE(facesLeft(knife));
  EXPECT_TRUE(facesLeft(lion)) << "within 0.1 sideways the lion keeps its facing";

  root->transform.setPosition({8, 0, 0});  // now to the right of all three
  world.advance(0.1);
  EXPECT_TRUE(facesLeft(bee)) << "the bee does not turn during the chase";
  EXPECT_TRUE(facesRight(knife)) << "the knife turns every step";
  EXPECT_TRUE(facesRight(lion));
}

TEST_F(EnemyAttackTest, MovementLaws) {
  placeCharacter({0, 0, 0});
  engine::Object* bee = spawn("Bee", {-4, 3, 0});
  engine::Object* knife = spawn("KnifeMan", {5, 6, 0});  // in the air: no friction
  auto* beeC = bee->getComponent<EnemyBee>();
  auto* knifeC = knife->getComponent<EnemyKnife>();
  frame();
  startAction();
  const float step = engine::PhysicsWorld::kStep;
  const engine::Vec3 aim = unitDirection({-4, 3, 0}, {0, 0, 0}) * step * beeC->speed;
  world.advance(0.1);
  EXPECT_NEAR(glm::distance(beeC->rb->velocity(), aim), 0, 1e-3f);
  EXPECT_NEAR(knifeC->rb->velocity().x, -step * knifeC->speed, 1e-4f);
  EXPECT_LT(knifeC->rb->velocity().y, -0.5f) << "its fall is kept";
  EXPECT_NEAR(knifeC->rb->velocity().z, 0, 1e-4f);
  EXPECT_TRUE(knifeC->rb->useGravity());

  // The bee keeps its course until more than a second has passed, then re-aims.
  const engine::Vec3 moved{-4, 0, 0};
  root->transform.setPosition(moved);
  world.advance(0.5);
  EXPECT_NEAR(glm::distance(beeC->rb->velocity(), aim), 0, 1e-3f);
  world.advance(0.5);
  const engine::Vec3 v = beeC->rb->velocity();
  EXPECT_NEAR(glm::length(v), step * beeC->speed, 1e-3f);
  EXPECT_GT(glm::dot(v / glm::length(v), unitDirection(bee->transform.position(), moved)), 0.99f)
      << "re-aimed at where the character is now";
}

}  // namespace
