// Rigid-body physics: bodies, colliders, compounds, events, queries, joints.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/contact.h"
#include "engine/physics/joint.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/detail/collision_setups.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/world.h"
#include "support/temp_dir.h"

namespace {

using namespace engine;

// Writes down every physics event its object receives.
class Recorder : public Component {
 public:
  // The names and the contact are copied, so a test can read them long after the callback has
  // returned.
  struct Event {
    std::string self;   // the receiving side's collider object
    std::string other;  // the other collider's object
    Contact contact;
  };
  std::vector<Event> contacts;
  std::vector<std::string> triggers;
  // The name comes from the contact's collider and not from the recorder's own object: a recorder
  // on a body also hears the contacts of colliders on child objects, and self tells which part was
  // touched.
  void onContactBegin(const Contact& c) override {
    contacts.push_back({c.thisCollider->object().name, c.otherObject->name, c});
  }
  void onTriggerBegin(Collider& other) override { triggers.push_back(other.object().name); }
};

// Every test gets its own world. The member order matters: the directory must exist before the
// world that takes its path, and the physics reference is fetched from a finished world.
class PhysicsTest : public ::testing::Test {
 protected:
  testing_support::TempDir dir;
  World world{{.assetRoot = dir.path(), .dataDir = dir.path()}};
  PhysicsWorld& physics = world.service<PhysicsWorld>();

  Object* make(const std::string& name, Vec3 position, Object* parent = nullptr) {
    Object* o = world.createObject(name, parent);
    o->transform.localPosition = position;
    return o;
  }
  BoxCollider* box(Object* o, Vec3 size = {1, 1, 1}) {
    auto* b = o->addComponent<BoxCollider>();
    b->setSize(size);
    return b;
  }
  Object* staticBox(const std::string& name, Vec3 position, Vec3 size) {
    Object* o = make(name, position);
    box(o, size);
    return o;
  }
  Object* ground() { return staticBox("Ground", {0, 0, 0}, {20, 1, 20}); }  // top at y = 0.5
  Rigidbody* body(Object* o) { return o->addComponent<Rigidbody>(); }
  // A unit cube with a body. On ground(), whose top is at 0.5, it comes to rest with its centre at
  // y = 0.5 + 0.5 = 1.0, the height many tests look for.
  Object* crate(const std::string& name, Vec3 position) {
    Object* o = make(name, position);
    body(o);
    box(o);
    return o;
  }
  Recorder* recorder(Object* o) { return o->addComponent<Recorder>(); }
  void run(double seconds) { world.advance(seconds); }
};

// ---------------------------------------------------------------- bodies and contacts

TEST_F(PhysicsTest, BodyFallsUnderGravityAndLandsOnAStaticBoxWithOneContactOnEachSide) {
  Object* g = ground();
  Object* c = make("Crate", {0, 3, 0});
  body(c);
  // The collider sits on a child, so the tests below can tell the object with the body from the
  // object with the shape.
  Object* shell = make("Shell", {0, 0, 0}, c);
  box(shell);
  auto* onGround = recorder(g);
  auto* onBody = recorder(c);
  auto* onShell = recorder(shell);

  // This is 20 steps of 0.02 s, a drop of 0.82, which leaves the crate at about 2.18 and still in
  // the air. That is why the ground has no contact yet.
  run(0.4);
  // Semi-implicit Euler: after n steps of h the drop is g h^2 n (n + 1) / 2.
  EXPECT_NEAR(c->transform.position().y, 3 - 9.81 * 0.02 * 0.02 * 20 * 21 / 2, 0.02);
  EXPECT_TRUE(onGround->contacts.empty());
  run(2.0);
  EXPECT_NEAR(c->transform.position().y, 1.0, 0.03);
  EXPECT_NEAR(shell->transform.position().y, 1.0, 0.03);

  // Both sides name the collider's object as the other one, but the body found through it is the
  // parent's. The ground has no body, so the crate's side gets null there.
  ASSERT_EQ(onGround->contacts.size(), 1u);
  EXPECT_EQ(onGround->contacts[0].other, "Shell");
  EXPECT_EQ(onGround->contacts[0].contact.otherRigidbody, c->getComponent<Rigidbody>());
  ASSERT_EQ(onShell->contacts.size(), 1u);
  EXPECT_EQ(onShell->contacts[0].other, "Ground");
  EXPECT_EQ(onShell->contacts[0].contact.otherRigidbody, nullptr);
  // The body's object hears the contact although it has no collider of its own.
  ASSERT_EQ(onBody->contacts.size(), 1u);
  EXPECT_EQ(onBody->contacts[0].self, "Shell");

  // The two sides see mirrored normals: up for the crate, down for the ground. After a fall of 2
  // units the crate lands at about sqrt(2 * 9.81 * 2) = 6.3, well over the 3 asked for.
  const Contact& seen = onShell->contacts[0].contact;
  ASSERT_FALSE(seen.points.empty());
  EXPECT_GT(seen.normal.y, 0.9f) << "the normal points from the ground towards the crate";
  EXPECT_GT(seen.relativeVelocity.y, 3.0f) << "the ground comes up at the falling crate";
  EXPECT_NEAR(seen.points[0].point.y, 0.5f, 0.05f);
  EXPECT_LT(onGround->contacts[0].contact.normal.y, -0.9f);
}

// Worlds one after another take over the collision set-up of one that is
// gone; worlds alive at once never share one, and a pile falls the same in each.
TEST(CollisionSetups, WorldsAliveAtOnceHaveTheirOwnAndLaterOnesReuseThem) {
  auto first = engine::detail::takeCollisionSetup();
  auto second = engine::detail::takeCollisionSetup();
  EXPECT_NE(first.get(), second.get());
  const auto* given = first.get();
  // Giving up the first set-up while the second is still held makes it available again, so the
  // next request must return the same address. The pointer kept in given is only compared, not
  // followed.
  first.reset();
  EXPECT_EQ(engine::detail::takeCollisionSetup().get(), given);

  // The world is local to the lambda, so each run has given up its world before the next begins.
  // The positions are returned as plain floats because the crates go with it.
  auto pile = [] {
    testing_support::TempDir dir;
    World world{{.assetRoot = dir.path(), .dataDir = dir.path()}};
    world.createObject("Ground")->addComponent<BoxCollider>()->setSize({20, 1, 20});
    std::vector<Object*> crates;
    for (int i = 0; i < 4; ++i) {
      Object* c = world.createObject("Crate");
      // Each crate is shifted 0.3 sideways, raised 1.1 and tilted 20 degrees more than the last,
      // so they land askew on each other and small differences between runs would grow.
      c->transform.localPosition = {0.3f * static_cast<float>(i), 1.5f + 1.1f * static_cast<float>(i), 0};
      c->transform.setLocalEulerAngles({0, 0, 20.0f * static_cast<float>(i)});
      c->addComponent<engine::Rigidbody>();
      c->addComponent<BoxCollider>();
      crates.push_back(c);
    }
    world.advance(2.0);
    std::vector<float> at;
    for (Object* c : crates)
      for (int k = 0; k < 3; ++k) at.push_back(c->transform.position()[k]);
    return at;
  };
  const std::vector<float> fresh = pile();
  // The comparison has no tolerance: anything carried over from the previous run that changes a
  // single float fails the test.
  EXPECT_EQ(pile(), fresh);
  EXPECT_EQ(pile(), fresh);
}

TEST_F(PhysicsTest, ForceModesChangeVelocityAsDocumented) {
  struct Case {
    ForceMode mode;
    float expected;  // x velocity after one step, for 10 units on a body of mass 2
  };
  float z = 0;
  // For 10 units on mass 2 and a step of 0.02 s: a force gives 10 * 0.02 / 2 = 0.1, an
  // acceleration ignores the mass and gives 0.2, an impulse ignores the time and gives 5, and a
  // velocity change ignores both.
  for (Case k : {Case{ForceMode::Force, 10 * 0.02f / 2}, Case{ForceMode::Acceleration, 10 * 0.02f},
                 Case{ForceMode::Impulse, 10 / 2.0f}, Case{ForceMode::VelocityChange, 10}}) {
    // z grows by 3 inside the initialiser, so each puck gets a lane of its own and does not meet
    // the earlier ones, which are still sliding along x.
    Object* o = crate("Puck", {0, 5, z += 3});
    auto* rb = o->getComponent<Rigidbody>();
    rb->setUseGravity(false);
    rb->setMass(2);
    // With drag the velocity would decay between the two checks and miss the exact values.
    rb->setDrag(0);
    world.frame(0.02f);
    rb->addForce({10, 0, 0}, k.mode);
    world.frame(0.02f);
    EXPECT_NEAR(rb->velocity().x, k.expected, 1e-4f) << static_cast<int>(k.mode);
    // If the force stayed on, the first case would now read 0.2 instead of 0.1.
    world.frame(0.02f);
    EXPECT_NEAR(rb->velocity().x, k.expected, 1e-4f) << "a force acts for one step only";
  }
}

TEST_F(PhysicsTest, GravityIsAPerBodySwitchAndFrozenAxesHold) {
  Object* floating = crate("Floating", {0, 5, 0});
  floating->getComponent<Rigidbody>()->setUseGravity(false);
  Object* pinned = crate("Pinned", {3, 5, 0});
  pinned->getComponent<Rigidbody>()->setConstraints(RigidbodyConstraints::FreezePositionY);
  Object* falling = crate("Falling", {6, 5, 0});
  // Half a second is 25 steps, in which a free body drops about 1.28, from 5 to 3.72. The other
  // two are compared almost exactly, so even a slow drift would show.
  run(0.5);
  EXPECT_FLOAT_EQ(floating->transform.position().y, 5);
  EXPECT_FLOAT_EQ(pinned->transform.position().y, 5);
  EXPECT_LT(falling->transform.position().y, 4);

  // Gravity is turned upward and only then switched on for the floating body. It has been
  // motionless until now and must still react, rising by about 1.28.
  physics.setGravity({0, 9.81f, 0});
  floating->getComponent<Rigidbody>()->setUseGravity(true);
  run(0.5);
  EXPECT_GT(floating->transform.position().y, 5.5f);
}

TEST_F(PhysicsTest, MovingADynamicObjectTeleportsItsBody) {
  ground();
  Object* c = crate("Crate", {0, 1, 0});
  run(1.0);
  // The crate has come to rest by now, so this also checks that writing the transform sets a
  // resting body going again.
  c->transform.setPosition({4, 6, 0});
  run(0.1);
  EXPECT_NEAR(c->getComponent<Rigidbody>()->position().x, 4, 1e-4f);
  EXPECT_NEAR(c->transform.position().x, 4, 1e-4f);
  // The 5 steps since the move cost only about 0.06 of height, so 5.8 separates a crate that
  // starts falling from 6 from one that was never moved or kept an old speed.
  EXPECT_GT(c->transform.position().y, 5.8f);
  run(2.0);
  EXPECT_NEAR(c->transform.position().y, 1.0, 0.03) << "it falls again from where it was put";
}

TEST_F(PhysicsTest, KinematicBodyFollowsItsTransformAndStillPushesDynamicOnes) {
  Object* platform = make("Platform", {0, 2, 0});
  auto* rb = body(platform);
  rb->setKinematic(true);
  box(platform, {4, 0.5f, 4});
  auto* onPlatform = recorder(platform);
  Object* c = crate("Crate", {0, 4, 0});
  run(2.0);
  EXPECT_FLOAT_EQ(platform->transform.position().y, 2) << "a kinematic body does not fall";
  // The platform's top is at 2 + 0.25 and the crate reaches 0.5 below its centre, hence 2.75.
  EXPECT_NEAR(c->transform.position().y, 2.75, 0.03);
  ASSERT_EQ(onPlatform->contacts.size(), 1u);
  EXPECT_EQ(onPlatform->contacts[0].other, "Crate");

  // Raised steadily by its transform, it carries the crate up with it.
  for (int i = 0; i < 50; ++i) {
    // 50 moves of 0.02 raise the platform by 1 in one second. Moves this small keep the crate in
    // touch; a single large jump would test something else.
    platform->transform.localPosition.y += 0.02f;
    world.frame(0.02f);
  }
  EXPECT_NEAR(rb->position().y, 3, 1e-4f);
  EXPECT_NEAR(c->transform.position().y, 3.75, 0.05);
  EXPECT_EQ(onPlatform->contacts.size(), 1u) << "the touch never ended";
}

TEST_F(PhysicsTest, KinematicChildBodyRidesOnAFallingParent) {
  ground();
  Object* parent = crate("Parent", {0, 5, 0});
  Object* rider = make("Rider", {3, 0, 0}, parent);
  body(rider)->setKinematic(true);
  box(rider, {0.5f, 0.5f, 0.5f});
  // The rider does not fall by itself but keeps its local offset (3, 0, 0), so when the parent
  // rests at 1.0 the rider must be at 1.0 as well.
  run(2.0);
  const Vec3 where = rider->transform.position();
  EXPECT_NEAR(where.y, 1.0, 0.05) << "moved down with its parent";
  EXPECT_NEAR(rider->getComponent<Rigidbody>()->position().y, where.y, 1e-3f);
  // The ray runs along z at the rider's x = 3. The parent's box ends at about x = 0.5, so only a
  // collider that moved down with the rider can be hit.
  auto hit = physics.raycast(where + Vec3(0, 0, -5), {0, 0, 1}, 10);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->object().name, "Rider") << "its collider is where its object is";
}

TEST_F(PhysicsTest, ContinuousDetectionStopsAFastBodyThatDiscreteStepsLetThrough) {
  struct Case {
    CollisionDetectionMode mode;
    bool stopped;
  };
  float z = 0;
  // At 150 units a second the ball covers 3 units in a step of 0.02 s, 30 times the thickness of
  // the wall. Which side of x = 0 it ends on tells whether it was stopped.
  for (Case k : {Case{CollisionDetectionMode::Discrete, false}, Case{CollisionDetectionMode::Continuous, true}}) {
    staticBox("Wall", {0, 0, z}, {0.1f, 4, 1});
    Object* shot = make("Shot", {-3, 0, z});
    auto* rb = body(shot);
    rb->setUseGravity(false);
    rb->setCollisionDetectionMode(k.mode);
    shot->addComponent<SphereCollider>()->setRadius(0.1f);
    rb->setVelocity({150, 0, 0});
    run(0.1);
    EXPECT_EQ(shot->transform.position().x < 0, k.stopped) << static_cast<int>(k.mode);
    // The second wall and ball stand 5 further along z, clear of the first pair, which is still in
    // the world.
    z += 5;
  }
}

// ---------------------------------------------------------------- triggers and layers

TEST_F(PhysicsTest, TriggerReportsOverlapOnBothSidesAndNeverPushes) {
  Object* zone = staticBox("Zone", {0, 2, 0}, {3, 1, 3});
  zone->getComponent<BoxCollider>()->setTrigger(true);
  auto* onZone = recorder(zone);
  Object* ball = make("Ball", {0, 4, 0});
  body(ball);
  ball->addComponent<SphereCollider>()->setRadius(0.25f);
  auto* onBall = recorder(ball);

  // The zone fills y = 1.5 to 2.5 and the ball starts at 4, so it enters and leaves within this
  // time. Each side must report that once, and neither may get a contact.
  run(1.5);
  EXPECT_LT(ball->transform.position().y, 0) << "fell straight through the trigger";
  EXPECT_EQ(onZone->triggers, std::vector<std::string>{"Ball"});
  EXPECT_EQ(onBall->triggers, std::vector<std::string>{"Zone"});
  EXPECT_TRUE(onZone->contacts.empty());
  EXPECT_TRUE(onBall->contacts.empty());
}

TEST_F(PhysicsTest, TriggerVolumeTurnedSolidStartsToCollide) {
  Object* g = ground();
  auto* onGround = recorder(g);
  Object* hero = make("Hero", {0, 2, 0});
  auto* rb = body(hero);
  rb->setUseGravity(false);
  auto* volume = box(hero);
  // While it is a trigger the box hangs from 1.5 to 2.5, above the ground's top at 0.5. So the
  // ground hears no trigger event before the last phase.
  volume->setTrigger(true);
  run(0.5);
  EXPECT_FLOAT_EQ(hero->transform.position().y, 2);
  rb->setUseGravity(true);
  // The switch is made on a collider that is already taking part, not on a new one, and it has to
  // take effect for a body that has hung still for half a second.
  volume->setTrigger(false);
  run(1.5);
  EXPECT_NEAR(hero->transform.position().y, 1.0f, 0.03f);
  ASSERT_EQ(onGround->contacts.size(), 1u);
  EXPECT_EQ(onGround->contacts[0].other, "Hero");
  // The hero is resting on the ground at this moment. As it sinks in, the same pair that gave a
  // contact now gives a trigger event.
  volume->setTrigger(true);
  run(1.0);
  EXPECT_LT(hero->transform.position().y, 0) << "a trigger again, it falls through";
  EXPECT_EQ(onGround->triggers, std::vector<std::string>{"Hero"});
}

TEST_F(PhysicsTest, TriggerPartOfASolidBodyStillNeverPushes) {
  Object* shelf = make("Shelf", {0, 0, 0});
  body(shelf)->setKinematic(true);
  box(make("Board", {0, 0, 0}, shelf), {2, 0.2f, 2});
  // The trigger switch belongs to a collider and not to the body: Board carries what lands on it
  // at x = 0, while Sensor of the same body lets things through at x = 4.
  box(make("Sensor", {4, 0, 0}, shelf), {2, 0.2f, 2})->setTrigger(true);
  auto* onShelf = recorder(shelf);
  Object* held = crate("Held", {0, 2, 0});
  Object* dropped = crate("Dropped", {4, 2, 0});
  run(1.5);
  // The board's top is at 0.1, and half a crate above it is 0.6.
  EXPECT_NEAR(held->transform.position().y, 0.6f, 0.05f);
  EXPECT_LT(dropped->transform.position().y, -1);
  EXPECT_EQ(onShelf->triggers, std::vector<std::string>{"Dropped"});
  ASSERT_EQ(onShelf->contacts.size(), 1u);
  EXPECT_EQ(onShelf->contacts[0].other, "Held");
}

// The boxes overlap completely, but neither object has a body. A trigger reports only when at
// least one side of the pair has one.
TEST_F(PhysicsTest, StaticTriggerOverStaticColliderReportsNothing) {
  Object* zone = staticBox("Zone", {0, 0, 0}, {3, 3, 3});
  zone->getComponent<BoxCollider>()->setTrigger(true);
  Object* rock = staticBox("Rock", {0, 0, 0}, {1, 1, 1});
  auto* onZone = recorder(zone);
  auto* onRock = recorder(rock);
  run(0.5);
  EXPECT_TRUE(onZone->triggers.empty());
  EXPECT_TRUE(onRock->triggers.empty());
}

TEST_F(PhysicsTest, PairThatStopsOverlappingBeginsAgainWhenItReturns) {
  Object* zone = staticBox("Zone", {0, 0, 0}, {1, 1, 1});
  zone->getComponent<BoxCollider>()->setTrigger(true);
  auto* onZone = recorder(zone);
  Object* mover = make("Mover", {-3, 0, 0});
  body(mover)->setKinematic(true);
  box(mover, {0.5f, 0.5f, 0.5f});
  // The boxes overlap while x is within 0.75 of the zone. The mover goes in, out, in, stays in at
  // 0.0, and leaves: two entries, and the move from 0.2 to 0.0 must not count as a third.
  for (float x : {0.0f, 3.0f, 0.2f, 0.0f, -3.0f}) {
    mover->transform.localPosition.x = x;
    // Each position is held for several steps. Without them two moves could fall between steps and
    // an exit would go unnoticed.
    run(0.1);
  }
  EXPECT_EQ(onZone->triggers, (std::vector<std::string>{"Mover", "Mover"}));
}

TEST_F(PhysicsTest, LayersThatDoNotCollidePassThroughWithoutEvents) {
  world.layers().define(8, "Ghost");
  world.layers().define(9, "Floor");
  // Only the pair of layers 8 and 9 is switched off. Solid keeps its layer and must still land on
  // the same ground.
  world.layers().setCollides(8, 9, false);
  Object* g = ground();
  g->setLayer(9);
  auto* onGround = recorder(g);
  Object* ghost = crate("Ghost", {0, 3, 0});
  ghost->setLayer(8);
  Object* solid = crate("Solid", {3, 3, 0});
  run(2.0);
  EXPECT_LT(ghost->transform.position().y, -3);
  EXPECT_NEAR(solid->transform.position().y, 1.0, 0.03);
  ASSERT_EQ(onGround->contacts.size(), 1u);
  EXPECT_EQ(onGround->contacts[0].other, "Solid");
}

TEST_F(PhysicsTest, LayerOfEachCompoundPartDecidesWhatItTouches) {
  world.layers().define(8, "Ghost");
  world.layers().setCollides(8, 0, false);
  ground();
  Object* c = make("Body", {0, 3, 0});
  body(c);
  Object* solidPart = make("SolidPart", {0, 0, 0}, c);
  box(solidPart);
  // If this part collided, its underside would stop the body at y = 2. With its layer passing
  // through the ground, the body sinks on until the solid part lands at 1.0.
  Object* ghostPart = make("GhostPart", {0, -1, 0}, c);  // hangs below: would land first
  ghostPart->setLayer(8);
  box(ghostPart);
  auto* onGhost = recorder(ghostPart);
  run(2.0);
  EXPECT_NEAR(c->transform.position().y, 1.0, 0.05) << "rests on the solid part";
  EXPECT_TRUE(onGhost->contacts.empty());
}

// ---------------------------------------------------------------- compounds

TEST_F(PhysicsTest, ChildCollidersMoveAsOneBodyAndReportTheirOwnContacts) {
  ground();
  Object* c = make("Barbell", {0, 4, 0});
  body(c);
  Object* left = make("Left", {-2, 0, 0}, c);
  box(left);
  Object* right = make("Right", {2, 0, 0}, c);
  box(right);
  // The bar spans x = -1.5 to 1.5 and meets the inner faces of both ends. It is only 0.2 thick, so
  // it hangs clear of the ground and adds no contact of its own.
  box(make("Bar", {0, 0, 0}, c), {3, 0.2f, 0.2f});
  auto* onBody = recorder(c);
  auto* onLeft = recorder(left);
  auto* onRight = recorder(right);
  run(2.5);
  EXPECT_NEAR(left->transform.position().y, 1.0, 0.03);
  EXPECT_NEAR(right->transform.position().y, 1.0, 0.03);
  // The ends started 4 apart. That distance holds only if they move as parts of one rigid body.
  EXPECT_NEAR(glm::distance(left->transform.position(), right->transform.position()), 4, 1e-3f);
  ASSERT_EQ(onLeft->contacts.size(), 1u);
  ASSERT_EQ(onRight->contacts.size(), 1u);
  EXPECT_EQ(onLeft->contacts[0].self, "Left");
  EXPECT_EQ(onRight->contacts[0].self, "Right");
  ASSERT_EQ(onBody->contacts.size(), 2u) << "the body hears each part's contact";
  EXPECT_EQ(onBody->contacts[0].self, "Left") << "in the order the colliders were made";
  EXPECT_EQ(onBody->contacts[1].self, "Right");
  // A collider on a child finds the body on its parent.
  EXPECT_EQ(left->getComponent<BoxCollider>()->attachedRigidbody(), c->getComponent<Rigidbody>());
}

// A stroke the way the game draws it: convex boxes added one per frame under
// a kinematic body, then released to fall as one.
TEST_F(PhysicsTest, StrokeBuiltPieceByPieceFallsAsOneBody) {
  ground();
  Object* stroke = make("Stroke", {0, 0, 0});
  auto* rb = body(stroke);
  rb->setKinematic(true);
  rb->setUseGravity(false);
  const int pieces = 40;
  // The 40 pieces of 0.2 cover x = -4 to 4 and share their end faces, so together they form one
  // bar of length 8.
  for (int i = 0; i < pieces; ++i) {
    const float x0 = -4 + 0.2f * i, x1 = x0 + 0.2f;
    Object* piece = make("Mesh", {0, 0, 0});
    auto* mesh = piece->addComponent<MeshCollider>();
    mesh->setConvex(true);
    std::vector<Vec3> v;
    for (float x : {x0, x1})
      for (float y : {2.9f, 3.1f})
        for (float z : {-0.25f, 0.25f}) v.push_back({x, y, z});
    // The triangle list is empty: a convex collider needs only the corner points.
    mesh->setMesh(v, {});
    // The piece is complete, collider included, before it gets its parent. So the collider starts
    // without a body and has to join the stroke's body on reparenting.
    piece->setParent(stroke);
    world.frame(1.0f / 60);
  }
  EXPECT_FLOAT_EQ(stroke->transform.position().y, 0) << "held while drawing";
  auto* onStroke = recorder(stroke);
  rb->setKinematic(false);
  rb->setUseGravity(true);
  run(2.5);
  // The bar lands flat: its underside (3 - 0.1 below the object's origin) on the ground.
  EXPECT_NEAR(stroke->transform.position().y, 0.5f - 2.9f, 0.05f);
  EXPECT_NEAR(toEuler(stroke->transform.rotation()).z, 0, 1.0f);
  // Which pieces touch down, and how many, is left open. Two are the least that a flat landing
  // must give.
  EXPECT_GE(onStroke->contacts.size(), 2u);
  // The stroke's object has no collider, so what its recorder hears must come from a piece.
  for (auto& e : onStroke->contacts) EXPECT_EQ(e.self, "Mesh");
}

// ---------------------------------------------------------------- materials

TEST_F(PhysicsTest, OwnMaterialIsACopyThatLeavesTheSharedOneAlone) {
  auto shared = std::make_shared<PhysicMaterial>();
  shared->name = "Ice";
  shared->dynamicFriction = 0.4f;
  Object* a = staticBox("A", {0, 0, 0}, {1, 1, 1});
  Object* b = staticBox("B", {5, 0, 0}, {1, 1, 1});
  auto* ca = a->getComponent<BoxCollider>();
  auto* cb = b->getComponent<BoxCollider>();
  ca->setMaterial(shared);
  cb->setMaterial(shared);
  // Asking for material() gives this collider a copy of its own to write to. The write must not
  // reach the shared material or the other collider that uses it, and sharedMaterial() still names
  // the original.
  ca->material().dynamicFriction = 0;
  EXPECT_FLOAT_EQ(shared->dynamicFriction, 0.4f);
  EXPECT_FLOAT_EQ(cb->effectiveMaterial().dynamicFriction, 0.4f);
  EXPECT_FLOAT_EQ(ca->effectiveMaterial().dynamicFriction, 0);
  EXPECT_EQ(ca->sharedMaterial(), shared);
  // This is the same pointer the collider already has. It still has to drop the copy, so
  // setMaterial must not return early when the pointer is unchanged.
  ca->setMaterial(shared);
  EXPECT_FLOAT_EQ(ca->effectiveMaterial().dynamicFriction, 0.4f) << "a new shared material drops the copy";
}

TEST_F(PhysicsTest, CombinedFrictionAndBouncinessDecideHowBodiesSlideAndBounce) {
  Object* g = ground();
  g->getComponent<BoxCollider>()->material().dynamicFriction = 0.6f;
  Object* rough = crate("Rough", {-5, 1, 0});
  Object* slick = crate("Slick", {5, 1, -5});
  auto& ice = slick->getComponent<BoxCollider>()->material();
  ice.dynamicFriction = 0;
  // Minimum outranks the default way of combining, so the 0 wins over the ground's 0.6 and the
  // crate slides without loss.
  ice.frictionCombine = PhysicMaterialCombine::Minimum;
  Object* ball = make("Ball", {0, 3, 5});
  body(ball);
  auto* sphere = ball->addComponent<SphereCollider>();
  sphere->material().bounciness = 1;
  sphere->material().bounceCombine = PhysicMaterialCombine::Maximum;
  // The crates start at resting height and get half a second to settle, so the slide below is
  // governed by friction and not by a landing.
  run(0.5);
  rough->getComponent<Rigidbody>()->setVelocity({3, 0, 0});
  slick->getComponent<Rigidbody>()->setVelocity({3, 0, 0});
  run(1.0);
  // Losing a speed of 3 within one second takes a combined friction of at least 3 / 9.81 = 0.31.
  // If the ground's value were ignored or the ice applied here, the crate would still be moving.
  EXPECT_NEAR(rough->getComponent<Rigidbody>()->velocity().x, 0, 0.05f);
  EXPECT_NEAR(slick->getComponent<Rigidbody>()->velocity().x, 3, 0.05f);
  EXPECT_GT(ball->transform.position().y, 1.5f) << "still bouncing";
}

TEST(PhysicMaterialCombine, StrongerModeWins) {
  using C = PhysicMaterialCombine;
  struct Case {
    C a, b;
    float expected;
  };
  // The cases rank the modes from weak to strong: Average, Minimum, Multiply, Maximum. For example
  // Multiply against Minimum gives 0.2 * 0.8 = 0.16, not 0.2.
  for (Case k : {Case{C::Average, C::Average, 0.5f}, Case{C::Average, C::Minimum, 0.2f},
                 Case{C::Multiply, C::Minimum, 0.16f}, Case{C::Maximum, C::Multiply, 0.8f}})
    EXPECT_FLOAT_EQ(combineMaterialValues(0.2f, k.a, 0.8f, k.b), k.expected);
}

// ---------------------------------------------------------------- queries

TEST_F(PhysicsTest, RaycastHitsTheFirstColliderOnTheMask) {
  world.layers().define(8, "A");
  world.layers().define(9, "B");
  staticBox("Near", {2, 0, 0}, {1, 1, 1})->setLayer(8);
  staticBox("Middle", {4, 0, 0}, {1, 1, 1})->setLayer(9);
  Object* far = staticBox("Far", {6, 0, 0}, {1, 1, 1});
  far->setLayer(8);
  Object* trigger = staticBox("Trigger", {1, 0, 0}, {0.2f, 1, 1});
  trigger->getComponent<BoxCollider>()->setTrigger(true);
  const uint32_t a = 1u << 8, b = 1u << 9;

  // Along x stand Trigger at 1, Near at 2, Middle at 4 and Far at 6. Only Middle is on this mask,
  // so the ray passes two boxes and stops at the face x = 4 - 0.5.
  auto hit = physics.raycast({0, 0, 0}, {1, 0, 0}, 100, b);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->object().name, "Middle");
  EXPECT_NEAR(hit->distance, 3.5f, 1e-3f);
  EXPECT_NEAR(hit->point.x, 3.5f, 1e-3f);
  EXPECT_NEAR(hit->normal.x, -1, 1e-3f);

  EXPECT_EQ(physics.raycast({0, 0, 0}, {1, 0, 0}, 100, a)->collider->object().name, "Near");
  // Without further arguments a ray sees all layers and triggers too. The last argument of the
  // next call leaves triggers out, which makes Near the first hit.
  EXPECT_EQ(physics.raycast({0, 0, 0}, {1, 0, 0})->collider->object().name, "Trigger");
  EXPECT_EQ(physics.raycast({0, 0, 0}, {1, 0, 0}, 100, kAllLayers, false)->collider->object().name, "Near");
  // The face of Near is at x = 1.5, beyond the reach of 1.2.
  EXPECT_FALSE(physics.raycast({0, 0, 0}, {1, 0, 0}, 1.2f, a)) << "out of reach";
  EXPECT_FALSE(physics.raycast({0, 0, 0}, {-1, 0, 0}));

  // The hits come nearest first. Trigger is on neither layer of the mask, so three of the four
  // boxes remain.
  auto all = physics.raycastAll({0, 0, 0}, {1, 0, 0}, 100, a | b);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].collider->object().name, "Near");
  EXPECT_EQ(all[2].collider->object().name, "Far");

  // The same ray found nothing a few lines above. No step runs in between, so the query itself
  // must take up the new position.
  far->transform.localPosition.x = -6;  // a static collider follows its object
  EXPECT_EQ(physics.raycast({0, 0, 0}, {-1, 0, 0})->collider->object().name, "Far");
}

TEST_F(PhysicsTest, LinecastTellsWhetherAnythingOnTheMaskLiesBetween) {
  world.layers().define(8, "Wall");
  staticBox("Wall", {0, 0, 0}, {0.2f, 4, 4})->setLayer(8);
  const uint32_t wall = 1u << 8;
  EXPECT_TRUE(physics.linecast({-2, 0, 0}, {2, 0, 0}, wall));
  EXPECT_FALSE(physics.linecast({-2, 0, 0}, {-1, 0, 0}, wall)) << "stops short";
  EXPECT_FALSE(physics.linecast({-2, 0, 0}, {2, 0, 0}, 1u)) << "not on the mask";
  // Run from the other end, the line meets the far face first: x = 0.2 / 2 = 0.1.
  auto hit = physics.linecastHit({2, 0, 0}, {-2, 0, 0}, wall);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.x, 0.1f, 1e-3f);
}

TEST_F(PhysicsTest, QueriesFindPartsOfBodiesAndOverlappingColliders) {
  Object* c = make("Body", {0, 0, 0});
  body(c)->setKinematic(true);
  box(make("PartA", {0, 0, 0}, c));
  box(make("PartB", {0, 3, 0}, c));
  staticBox("Rock", {5, 0, 0}, {1, 1, 1});
  EXPECT_EQ(physics.raycast({-5, 3, 0}, {1, 0, 0})->collider->object().name, "PartB");

  // The sphere reaches from y = 0.3 to 2.7. PartA ends at 0.5 and PartB begins at 2.5, so it
  // overlaps both by 0.2, and they come in the order they were made.
  auto found = physics.overlapSphere({0, 1.5f, 0}, 1.2f);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0]->object().name, "PartA");
  EXPECT_EQ(found[1]->object().name, "PartB");
  EXPECT_TRUE(physics.overlapSphere({0, 1.5f, 5}, 1.0f).empty());
  // Bounds are in world space: the part's own centre is zero, and the 3 comes from its object.
  Bounds bounds = c->find("PartB")->getComponent<BoxCollider>()->bounds();
  EXPECT_NEAR(bounds.center().y, 3, 1e-4f);
  EXPECT_NEAR(bounds.size().x, 1, 1e-4f);
}

TEST_F(PhysicsTest, NonConvexMeshColliderIsSolidAndCanBeRebuilt) {
  Object* floor = make("Floor", {0, 0, 0});
  auto* mesh = floor->addComponent<MeshCollider>();
  // Both triangles are wound so that their normals point up, towards the rays and the crate that
  // come from above.
  mesh->setMesh({{-1, 0, -1}, {1, 0, -1}, {-1, 0, 1}, {1, 0, 1}}, {0, 2, 1, 1, 2, 3});
  EXPECT_TRUE(physics.raycast({0, 1, 0}, {0, -1, 0}));
  EXPECT_FALSE(physics.raycast({3, 1, 0}, {0, -1, 0}));
  // The triangle list is the same as before and only the vertices differ, so a rebuild that looked
  // at the triangles alone would keep the small floor.
  mesh->setMesh({{-4, 0, -4}, {4, 0, -4}, {-4, 0, 4}, {4, 0, 4}}, {0, 2, 1, 1, 2, 3});
  EXPECT_TRUE(physics.raycast({3, 1, 0}, {0, -1, 0})) << "rebuilt larger";
  Object* c = crate("Crate", {3, 2, 0});
  run(1.5);
  EXPECT_NEAR(c->transform.position().y, 0.5f, 0.05f);
}

// A long wavy strip, grown quad by quad as a stroke's mirror is (each
// setMesh keeps the chunks whose triangles did not change; appendMesh
// rebuilds only the chunk it adds to), must collide as the same strip given
// at once: probes dropped along it, over chunk boundaries too, end where
// they end on the strip built in one go.
TEST(ChunkedMeshTest, AStripGrownQuadByQuadCollidesAsTheSameStripBuiltAtOnce) {
  // These values also index rested below, so they must stay 0, 1 and 2.
  enum Growth { AtOnce, BySetMesh, ByAppend };
  // A quad is two triangles, so 3 * chunk / 2 quads fill three chunks, and the 7 more put 14
  // triangles into the fourth.
  const int quads = 3 * MeshCollider::kChunkTriangles / 2 + 7;  // four chunks, the last one partly filled
  std::vector<Vec3> vertices;
  std::vector<int> triangles;
  // The first call lays only the starting pair of vertices. Each later one adds a pair and joins
  // it to the pair before: with v = 4 the triangles are 0 1 2 and 2 1 3, which face up.
  auto addQuad = [&](int k) {
    const float x = 0.05f * static_cast<float>(k), y = 0.2f * std::sin(0.05f * static_cast<float>(k));
    vertices.push_back({x, y, -1});
    vertices.push_back({x, y, 1});
    if (k == 0) return;
    const int v = static_cast<int>(vertices.size());
    triangles.insert(triangles.end(), {v - 4, v - 3, v - 2, v - 2, v - 3, v - 1});
  };
  std::vector<Vec3> rested[3];
  for (int grown : {AtOnce, BySetMesh, ByAppend}) {
    testing_support::TempDir dir;
    World world{{.assetRoot = dir.path(), .dataDir = dir.path()}};
    auto& physics = world.service<PhysicsWorld>();
    Object* strip = world.createObject("Strip");
    auto* mesh = strip->addComponent<MeshCollider>();
    vertices.clear();
    triangles.clear();
    for (int k = 0; k <= quads; ++k) {
      // The sizes before the new quad mark where the appended tail begins. Only the tail is handed
      // over, but its indices still count from the first vertex of the whole strip.
      const size_t oldVertices = vertices.size(), oldIndices = triangles.size();
      addQuad(k);
      if (grown == BySetMesh) mesh->setMesh(vertices, triangles);
      if (grown == ByAppend)
        mesh->appendMesh(std::span(vertices).subspan(oldVertices), std::span(triangles).subspan(oldIndices));
      // A step between two pieces puts each stage of the growing strip through the simulation, so
      // chunks are changed while in use and not just before their first step.
      if (grown != AtOnce) physics.step();
    }
    if (grown == AtOnce) mesh->setMesh(vertices, triangles);
    if (grown == ByAppend) {
      EXPECT_EQ(mesh->vertices(), vertices);
      EXPECT_EQ(mesh->triangles(), triangles);
    }
    std::vector<Object*> probes;
    // Probes 1.7 apart stand at changing offsets within the quads and are spread over the length
    // of the strip, so they come down in different chunks.
    for (float x = 0.5f; x < 0.05f * static_cast<float>(quads); x += 1.7f) {
      Object* probe = world.createObject("Probe");
      probe->transform.localPosition = {x, 1.5f, 0};
      probe->addComponent<Rigidbody>();
      probe->addComponent<BoxCollider>()->setSize({0.5f, 0.5f, 0.5f});
      probes.push_back(probe);
    }
    world.advance(2.0);
    for (Object* probe : probes) rested[grown].push_back(probe->transform.position());
  }
  for (int grown : {BySetMesh, ByAppend}) {
    ASSERT_EQ(rested[AtOnce].size(), rested[grown].size());
    for (size_t i = 0; i < rested[AtOnce].size(); ++i) {
      // The strip's lowest point is -0.2, so a probe below -0.5 cannot be resting on it.
      EXPECT_GT(rested[grown][i].y, -0.5f) << "probe " << i << " fell through the strip grown " << grown;
      // The simulations differ in the order of their broadphase pairs only.
      EXPECT_LT(glm::distance(rested[AtOnce][i], rested[grown][i]), 0.01f) << "probe " << i << ", grown " << grown;
    }
  }
}

TEST_F(PhysicsTest, NonConvexMeshOnAMovingBodyCollidesAsItsHull) {
  ground();
  Object* c = make("Cube", {0, 3, 0});
  body(c);
  std::vector<Vec3> corners;
  // The loops number the corners by 4 for the far x, 2 for the far y and 1 for the far z. Corner 6
  // is (0.5, 0.5, -0.5); the triangles below rely on this order.
  for (float x : {-0.5f, 0.5f})
    for (float y : {-0.5f, 0.5f})
      for (float z : {-0.5f, 0.5f}) corners.push_back({x, y, z});
  // The mesh is not marked convex, yet the body is dynamic. It must land as a solid unit cube,
  // with its centre at 1.0.
  c->addComponent<MeshCollider>()->setMesh(corners, {0, 1, 2, 1, 3, 2, 4, 6, 5, 5, 6, 7, 0, 4, 1, 1, 4, 5,
                                                     2, 3, 6, 3, 7, 6, 0, 2, 4, 2, 6, 4, 1, 5, 3, 3, 5, 7});
  run(2.0);
  EXPECT_NEAR(c->transform.position().y, 1.0f, 0.05f);
}

// ---------------------------------------------------------------- joints

TEST_F(PhysicsTest, JointChainHoldsTogetherWhileFalling) {
  // Four bones hanging from each other, linked end to end, each kind of joint once.
  std::vector<Object*> bones;
  for (int i = 0; i < 4; ++i) {
    Object* bone = make("Bone" + std::to_string(i), {i * 1.0f, 5, 0});
    body(bone);
    auto* capsule = bone->addComponent<CapsuleCollider>();
    capsule->setDirection(0);
    capsule->setRadius(0.2f);
    capsule->setHeight(0.9f);
    bones.push_back(bone);
  }
  // The bones stand 1 apart, so local x = -0.5 of a bone and +0.5 of the one before are the same
  // point: 1 - 0.5 = 0 + 0.5 for the first pair. The index must be at least 1.
  auto link = [&](Joint* j, int i) {
    j->connectedBody = bones[i - 1]->getComponent<Rigidbody>();
    j->anchor = {-0.5f, 0, 0};
    j->axis = {0, 0, 1};
  };
  link(bones[1]->addComponent<HingeJoint>(), 1);
  link(bones[2]->addComponent<CharacterJoint>(), 2);
  link(bones[3]->addComponent<FixedJoint>(), 3);
  // Free fall alone would hardly load the joints. The spin of the first bone makes them pull on
  // each other.
  bones[0]->getComponent<Rigidbody>()->setAngularVelocity({0, 0, 3});
  run(1.0);
  EXPECT_LT(bones[0]->transform.position().y, 1.0f) << "the chain fell";
  for (int i = 1; i < 4; ++i) {
    // The same joint is computed from both of its bones. The gap between the two points is how far
    // the joint has been pulled apart.
    const Vec3 joinA = bones[i]->transform.transformPoint({-0.5f, 0, 0});
    const Vec3 joinB = bones[i - 1]->transform.transformPoint({0.5f, 0, 0});
    EXPECT_LT(glm::distance(joinA, joinB), 0.05f) << "joint " << i;
  }
}

TEST_F(PhysicsTest, HingeToTheWorldSwingsAboutItsAnchor) {
  // The hinge gets no connected body, so it ties the crate to a fixed point of the world: 2 + (-2)
  // = 0 in x.
  Object* bob = crate("Bob", {2, 5, 0});
  auto* hinge = bob->addComponent<HingeJoint>();
  hinge->anchor = {-2, 0, 0};  // the pivot at (0, 5, 0)
  hinge->axis = {0, 0, 1};
  float lowest = 5;
  // The arm is 2 long, so the bottom of the swing is at y = 3. The distance is checked along the
  // whole way, since a stretched joint could look right at the end.
  for (int i = 0; i < 30; ++i) {
    run(0.05);
    lowest = std::min(lowest, bob->transform.position().y);
    EXPECT_NEAR(glm::distance(bob->transform.position(), Vec3(0, 5, 0)), 2, 0.03f);
  }
  EXPECT_LT(lowest, 3.1f) << "it swung down through the bottom";
  // The push goes along the hinge's axis, the one direction a swing cannot give way to, so z must
  // stay at 0.
  bob->getComponent<Rigidbody>()->setVelocity({0, 0, 3});
  run(0.5);
  EXPECT_NEAR(bob->transform.position().z, 0, 0.02f) << "a hinge turns about its axis only";
}

// ---------------------------------------------------------------- taking part

TEST_F(PhysicsTest, DeactivatedOrDestroyedCollidersLeaveTheSimulation) {
  Object* wall = staticBox("Wall", {0, 0, 0}, {1, 1, 1});
  EXPECT_TRUE(physics.raycast({-5, 0, 0}, {1, 0, 0}));
  // No step runs between these switches and the rays, so leaving and joining must show in queries
  // at once.
  wall->setActive(false);
  EXPECT_FALSE(physics.raycast({-5, 0, 0}, {1, 0, 0}));
  wall->setActive(true);
  EXPECT_TRUE(physics.raycast({-5, 0, 0}, {1, 0, 0}));
  wall->getComponent<BoxCollider>()->setEnabled(false);
  EXPECT_FALSE(physics.raycast({-5, 0, 0}, {1, 0, 0}));
  wall->getComponent<BoxCollider>()->setEnabled(true);

  Object* g = ground();
  // The ground's top moves to -2.5, where a crate rests at -2. With the wall still in place it
  // would stop at 1.0 instead.
  g->transform.localPosition.y = -3;
  Object* c = crate("Crate", {0, 3, 0});
  c->setActive(false);
  run(0.5);
  EXPECT_FLOAT_EQ(c->transform.position().y, 3) << "an inactive body does not move";
  c->setActive(true);
  world.destroy(wall);
  run(2.0);
  EXPECT_NEAR(c->transform.position().y, -2, 0.05) << "fell through where the wall was";
}

// A pooled object is handed back as it was left: switched off and on again
// (its object or its body), a moving body goes on moving, also when it is
// placed anew in between; a body that never took part starts at rest.
TEST_F(PhysicsTest, ABodySwitchedOffAndOnAgainKeepsItsMotion) {
  const Vec3 v(2, -3, 0.5), w(0, 0, 4);
  for (bool wholeObject : {true, false}) {
    SCOPED_TRACE(wholeObject ? "object switched off" : "body switched off");
    Object* c = crate("Moving", {0, 20, 0});
    Rigidbody* rb = c->getComponent<Rigidbody>();
    rb->setUseGravity(false);
    // A short run lets the body take part before it gets its motion, so what is kept later is the
    // motion of a body that was really moving.
    run(0.02);
    rb->setVelocity(v);
    rb->setAngularVelocity(w);
    run(0.1);
    // The values are read from the body again because these, and not v and w, are what must come
    // back.
    const Vec3 moving = rb->velocity(), turning = rb->angularVelocity();  // angular drag took a little
    ASSERT_NEAR(glm::distance(moving, v), 0, 1e-3f);
    ASSERT_GT(turning.z, 3.9f);
    // The argument is the new state and not a request to switch off: off(false) takes the body out
    // and off(true) brings it back.
    const auto off = [&](bool on) { wholeObject ? c->setActive(on) : rb->setEnabled(on); };
    off(false);
    EXPECT_EQ(rb->velocity(), Vec3(0)) << "out of the simulation";
    // Time passes while the body is out. It must not wear down the motion that is kept.
    run(0.3);
    c->transform.setPosition({5, 20, 0});
    off(true);
    EXPECT_NEAR(glm::distance(rb->velocity(), moving), 0, 1e-5f);
    EXPECT_NEAR(glm::distance(rb->angularVelocity(), turning), 0, 1e-5f);
    run(0.5);
    // Half a second at 2 units a second from the new place gives x = 6. Going on from the old
    // place would give about 1.
    EXPECT_NEAR(c->transform.position().x, 5 + 0.5f * v.x, 0.05f) << "it went on from where it was put";
    world.destroy(c);
  }

  Object* fresh = make("Fresh", {0, 20, 0});
  // The object is switched off before it gets its body, so the body first takes part when the
  // object is activated, with no earlier motion to restore.
  fresh->setActive(false);
  Rigidbody* rb = body(fresh);
  rb->setUseGravity(false);
  box(fresh);
  fresh->setActive(true);
  run(0.2);
  EXPECT_EQ(rb->velocity(), Vec3(0));
  EXPECT_FLOAT_EQ(fresh->transform.position().y, 20);

  // Reset while it is out (as a pool's caller may): the reset holds.
  rb->setVelocity({3, 0, 0});
  run(0.1);
  fresh->setActive(false);
  // The body left with a speed of 3. What is set while it is out replaces that, otherwise the old
  // speed would return on activation.
  rb->setVelocity({0, 0, 0});
  rb->setAngularVelocity({0, 1, 0});
  fresh->setActive(true);
  EXPECT_EQ(rb->velocity(), Vec3(0));
  EXPECT_NEAR(rb->angularVelocity().y, 1, 1e-5f);
}

TEST_F(PhysicsTest, RemovingTheBodyTurnsItsCollidersStatic) {
  Object* c = make("Crate", {0, 3, 0});
  auto* rb = body(c);
  auto* collider = box(make("Part", {0, 0, 0}, c));
  // The crate falls a little first, so the part must turn static where it is now and not where it
  // was made.
  run(0.2);
  EXPECT_EQ(collider->attachedRigidbody(), rb);
  // The removal is deferred, so the collider keeps its body until the frame below has run.
  world.destroy(rb);
  world.frame(1.0f / 60);
  EXPECT_EQ(collider->attachedRigidbody(), nullptr);
  const float y = c->transform.position().y;
  // This world has no ground, so only the part can hold the ball. It starts 2 above and settles
  // one unit cube higher, at y + 1.
  Object* ball = crate("Ball", {0, y + 2, 0});
  run(1.5);
  EXPECT_NEAR(ball->transform.position().y, y + 1, 0.03f) << "rests on the now static part";
}

// ---------------------------------------------------------------- scene data and determinism

TEST_F(PhysicsTest, BodyAndColliderFieldsComeFromSceneFilesAndCopies) {
  dir.write("prefabs/Crate.json", R"({"name": "Crate", "components": [
    {"type": "Rigidbody", "mass": 2.5, "isKinematic": true, "useGravity": false, "drag": 0.5,
     "constraints": 20, "collisionDetectionMode": 3},
    {"type": "BoxCollider", "size": [2, 1, 1], "center": [0, 0.5, 0], "isTrigger": true,
     "material": {"dynamicFriction": 0.1, "bounciness": 0.5, "bounceCombine": 3}}]})");
  Object* prefab = world.loadAsset("prefabs/Crate");
  ASSERT_NE(prefab, nullptr) << (world.assetErrors().empty() ? "" : world.assetErrors().back());
  // The fields are checked on both ways of making an object: from the prefab, and from an object
  // that is already live.
  Object* live = world.instantiate(*prefab, Vec3(0, 2, 0), identityQuat());
  Object* copy = world.instantiate(*live);
  for (Object* o : {live, copy}) {
    auto* rb = o->getComponent<Rigidbody>();
    auto* collider = o->getComponent<BoxCollider>();
    ASSERT_NE(rb, nullptr);
    ASSERT_NE(collider, nullptr);
    EXPECT_FLOAT_EQ(rb->mass(), 2.5f);
    EXPECT_TRUE(rb->isKinematic());
    EXPECT_FALSE(rb->useGravity());
    EXPECT_FLOAT_EQ(rb->drag(), 0.5f);
    EXPECT_EQ(rb->constraints(), 20);
    // The scene file gives modes as numbers: 3 must arrive as ContinuousSpeculative here, and the
    // 3 of bounceCombine as Maximum below.
    EXPECT_EQ(rb->collisionDetectionMode(), CollisionDetectionMode::ContinuousSpeculative);
    EXPECT_EQ(collider->size(), Vec3(2, 1, 1));
    EXPECT_EQ(collider->center(), Vec3(0, 0.5f, 0));
    EXPECT_TRUE(collider->isTrigger());
    EXPECT_FLOAT_EQ(collider->effectiveMaterial().dynamicFriction, 0.1f);
    EXPECT_FLOAT_EQ(collider->effectiveMaterial().bounciness, 0.5f);
    EXPECT_EQ(collider->effectiveMaterial().bounceCombine, PhysicMaterialCombine::Maximum);
    EXPECT_EQ(collider->attachedRigidbody(), rb);
  }
  // The collider's own centre is 0.5 above its object, which was placed at y = 2.
  EXPECT_NEAR(live->getComponent<BoxCollider>()->bounds().center().y, 2.5f, 1e-4f);
}

// Runs the same scene from nothing in a world of its own and returns the final positions by value,
// since the crates do not outlive the call.
std::vector<Vec3> simulatePile() {
  testing_support::TempDir dir;
  World world{{.assetRoot = dir.path(), .dataDir = dir.path()}};
  Object* g = world.createObject("Ground");
  g->addComponent<BoxCollider>()->setSize({20, 1, 20});
  std::vector<Object*> crates;
  for (int i = 0; i < 12; ++i) {
    Object* o = world.createObject("Crate" + std::to_string(i));
    // The remainders shift neighbouring crates against each other and each is turned further than
    // the last. The resulting collisions are irregular, so a difference in the order they are
    // handled is likely to show.
    o->transform.localPosition = {0.3f * (i % 3), 1.5f + 1.1f * i, 0.2f * (i % 2)};
    o->transform.localRotation = fromEuler({0, 17.0f * i, 5.0f * i});
    o->addComponent<Rigidbody>();
    o->addComponent<BoxCollider>();
    crates.push_back(o);
  }
  world.advance(3.0);
  std::vector<Vec3> out;
  for (Object* o : crates) out.push_back(o->transform.position());
  return out;
}

TEST(PhysicsDeterminism, SameSceneSameResult) {
  const auto first = simulatePile();
  const auto second = simulatePile();
  ASSERT_EQ(first.size(), second.size());
  // The positions must be equal and not merely near: a repeatable simulation does the same
  // arithmetic in the same order.
  for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << i;
}

}  // namespace
