// Bullets, the cannon that fires them and the bomb, with the shipped prefabs.
#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "hazards/bomb.h"
#include "hazards/bullet.h"
#include "hazards/canon.h"
#include "hazards/hazard_kit.h"

namespace {

// Runs the shipped bullet, cannon and bomb through flight, contact and the end of an attempt.
// fire() spawns a bullet and gives it speed and heading before its first frame, while the cannon
// and the bomb wait for startAction. Most tests play at a height of 5 or 6, clear of the
// character, and add a floor only when something has to land. Contacts come from real physics
// steps, so distances and waiting times have to fit the speeds used.
class ProjectileTest : public HazardKit {
 protected:
  // A bullet at `position` turned by `yaw` (at 0 it flies towards -x).
  Bullet* fire(engine::Vec3 position, float speed, float yaw = 0) {
    engine::Object* o = spawn("Bullet", position);
    o->transform.setEulerAngles({0, yaw, 0});
    auto* b = o->getComponent<Bullet>();
    b->speed = speed;
    frame();
    return b;
  }
  engine::Object* addWall(const std::string& name, const std::string& tag, float x) {
    engine::Object* o = world.createObject(name);
    o->tag = tag;
    o->transform.setPosition({x, 5, 0});
    o->addComponent<engine::BoxCollider>()->setSize({0.4f, 3, 2});
    return o;
  }
  int explosions() const {
    // Looks only at active root objects, so a hidden explosion or one parented to something else
    // is not counted.
    int n = 0;
    for (engine::Object* r : world.roots()) n += r->name == "Explosion" && r->activeSelf();
    return n;
  }
};

TEST_F(ProjectileTest, BulletFliesAlongItsLocalMinusXIgnoringGravity) {
  Bullet* b = fire({0, 5, 0}, 5, 180);  // local -x is world +x
  world.advance(0.5);
  // 5 units per second for half a second is 2.5 units. The tolerance is about a step and a half of
  // flight, at 0.1 unit a step.
  EXPECT_NEAR(b->transform().position().x, 2.5f, 0.15f);
  EXPECT_NEAR(b->transform().position().y, 5, 1e-3f);
  EXPECT_FALSE(b->isCollision);
}

struct WallCase {
  const char* name;
  const char* tag;
  bool spends;
};

class BulletHitTest : public ProjectileTest, public ::testing::WithParamInterface<WallCase> {};

// The untagged "Wall" spends the bullet and the untagged "Canon" does not, so it is the object's
// name that makes the exception.
TEST_P(BulletHitTest, TheFirstContactSpendsItUnlessItIsTheCannon) {
  const WallCase& c = GetParam();
  engine::Object* wall = addWall(c.name, c.tag, -1.5f);
  if (std::string(c.name) == "Mesh") wall->setLayer(kDrawObjectLayer);
  Bullet* b = fire({0, 5, 0}, 6);
  // At 6 units per second the near face, 1.3 units away, is reached in about 0.2 seconds, which
  // leaves time to see what follows.
  world.advance(0.6);
  EXPECT_EQ(b->isCollision, c.spends) << c.name;
  // Gravity is off in flight and comes on with the first contact, so a spent bullet drops.
  EXPECT_EQ(b->rb->useGravity(), c.spends);
  if (c.spends) {
    addGround(0);
    world.advance(1.5);  // dropped to the floor: a second contact
    EXPECT_TRUE(b->isCollision);
    EXPECT_LT(b->transform().position().y, 1);
    EXPECT_NEAR(b->rb->velocity().x, 0, 0.5f) << "no longer driven";
  }
}

INSTANTIATE_TEST_SUITE_P(Walls, BulletHitTest,
                         ::testing::Values(WallCase{"Mesh", "Obstacle", true}, WallCase{"Wall", "Untagged", true},
                                           WallCase{"Canon", "Untagged", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProjectileTest, BulletThatReachesTheCharacterKillsItAndIsRemoved) {
  placeCharacter({0, 0, 0});
  startAction();
  Bullet* b = fire({3, 0.8f, 0}, 8);
  // A Ref turns empty once its object is destroyed, where the plain pointer would dangle.
  engine::Ref<Bullet> ref = b;
  ASSERT_TRUE(runUntil([&] { return player->isDead; }, 1));
  EXPECT_EQ(lossCause(), "trigger");
  // The removal is checked a frame after the kill, since destruction need not be complete in the
  // frame that asked for it.
  frame();
  EXPECT_FALSE(ref);
}

TEST_F(ProjectileTest, CanonFiresOneBulletFromItsMuzzleAlongItsGunRotation) {
  engine::Object* canon = spawn("Canon", {0, 5, 0});
  canon->transform.setEulerAngles({0, 180, 0});  // turned round: fires towards +x
  auto* c = canon->getComponent<Canon>();
  auto* barrel = canon->children().front()->getComponent<engine::Collider>();
  frame();
  // The barrel has to be a trigger before the shot, or the bullet would strike it on the way out
  // and be spent.
  ASSERT_TRUE(barrel->isTrigger());

  startAction();
  // Firing happens within startAction itself, so the bullet is there to be found before any
  // further frame has run.
  const std::vector<Bullet*> shots = c->bulletPosition->getComponentsInChildren<Bullet>();
  ASSERT_EQ(shots.size(), 1u);
  Bullet* shot = shots.front();
  EXPECT_EQ(shot->object().parent(), c->bulletPosition.get());
  EXPECT_LT(glm::distance(shot->transform().position(), c->bulletPosition->transform.position()), 1e-4f);
  EXPECT_GT(glm::dot(shot->transform().right(), c->gunRotation->transform.right()), 0.999f);
  EXPECT_EQ(shot->speed, c->bulletSpeed);
  EXPECT_EQ(c->particleFire->playCount(), 1);

  // The two waits, 0.45 and then 0.1 seconds, lie on either side of the half second after which
  // the barrel turns solid.
  world.advance(0.45);
  EXPECT_TRUE(barrel->isTrigger());
  EXPECT_FALSE(shot->isCollision) << "it left the barrel untouched";
  EXPECT_GT(shot->transform().position().x, 2) << "flying towards +x";
  world.advance(0.1);
  EXPECT_FALSE(barrel->isTrigger()) << "the barrel turns solid half a second after the shot";
}

TEST_F(ProjectileTest, BombHangsUntilTheStrokeIsReleased) {
  engine::Object* bomb = spawn("Bomb", {0, 5, 0});
  world.advance(0.5);
  EXPECT_FLOAT_EQ(bomb->transform.position().y, 5);
  startAction();
  // Under ordinary gravity half a second is a fall of about 1.2 units, enough to pass below 4.
  world.advance(0.5);
  EXPECT_LT(bomb->transform.position().y, 4);
}

struct LandingCase {
  const char* on;
  bool explodes;
};

class BombLandingTest : public ProjectileTest, public ::testing::WithParamInterface<LandingCase> {};

TEST_P(BombLandingTest, ExplodesOnceOnTheCharacterOrAnEnemyAndRestsOnAnythingElse) {
  const std::string on = GetParam().on;
  placeCharacter({0, 0, 0});
  // At x = 3 the bomb falls clear of the character at the origin, so the stroke and floor cases
  // cannot be set off by it.
  engine::Vec3 above{3, 4, 0};
  if (on == "character") above = {0, 3, 0};
  if (on == "stroke") addStrokePiece({3, 1, 0}, {2, 0.3f, 1});
  if (on == "enemy") spawn("Shooter", {3, 0, 0});
  engine::Object* bomb = spawn("Bomb", above);
  frame();
  startAction();
  // Long enough for the fall and for some rest afterwards, so a bomb that went off late or twice
  // would be noticed.
  world.advance(2.0);
  EXPECT_EQ(explosions(), GetParam().explodes ? 1 : 0) << on;
  // An exploded bomb is switched off but not destroyed, which is why its component can still be
  // asked below.
  EXPECT_EQ(bomb->activeSelf(), !GetParam().explodes);
  EXPECT_EQ(bomb->getComponent<Bomb>()->exploded(), GetParam().explodes);
  if (on == "character") {
    EXPECT_TRUE(player->isDead) << "the blast is a deadly volume";
    EXPECT_EQ(lossCause(), "trigger");
  }
  if (on == "stroke") {
    EXPECT_GT(bomb->transform.position().y, 1) << "resting on the stroke";
  }
}

INSTANTIATE_TEST_SUITE_P(Landings, BombLandingTest,
                         ::testing::Values(LandingCase{"stroke", false}, LandingCase{"floor", false},
                                           LandingCase{"character", true}, LandingCase{"enemy", true}),
                         [](const auto& info) { return std::string(info.param.on); });

// Moving hazards stop where they are when the level is won, and keep going
// after a loss.
struct FreezeCase {
  const char* prefab;
  bool won;
};

class FreezeOnWinTest : public ProjectileTest, public ::testing::WithParamInterface<FreezeCase> {};

// The state is set by hand and the stage is not told, so each hazard has to notice the win from
// the controller's fields in its own update.
TEST_P(FreezeOnWinTest, StopsOnlyWhenWon) {
  const FreezeCase& c = GetParam();
  engine::Object* o = spawn(c.prefab, {0, 6, 0});
  // Only the bullet needs a speed; the lookup gives null for a bomb, which moves by falling.
  if (auto* b = o->getComponent<Bullet>()) b->speed = 4;
  frame();
  startAction();
  world.advance(0.3);
  master->gameState = GameState::COMPLETE;
  master->isWin = c.won;
  // One frame lets the hazard react before its position is noted, otherwise the last bit of motion
  // would count as drift.
  frame();
  const engine::Vec3 at = o->transform.position();
  world.advance(0.5);
  auto* rb = o->getComponent<engine::Rigidbody>();
  EXPECT_EQ(rb->isKinematic(), c.won);
  const float moved = glm::distance(o->transform.position(), at);
  if (c.won) {
    EXPECT_LT(moved, 1e-4f);
  } else {
    // A bullet at 4 units per second covers about 2 units in this time, so 0.5 clearly separates
    // moving from stopped.
    EXPECT_GT(moved, 0.5f);
  }
}

INSTANTIATE_TEST_SUITE_P(Hazards, FreezeOnWinTest,
                         ::testing::Values(FreezeCase{"Bomb", true}, FreezeCase{"Bomb", false},
                                           FreezeCase{"Bullet", true}, FreezeCase{"Bullet", false}),
                         [](const auto& info) {
                           return std::string(info.param.prefab) + (info.param.won ? "_won" : "_lost");
                         });

}  // namespace
