// Wind zones, spring pads, the hinged bar and the spinner: they act from the
// moment the level exists, in every game state, so none of these tests
// releases a stroke.
#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/render/clip_player.h"
#include "hazards/hazard_kit.h"
#include "hazards/helix.h"
#include "hazards/rotate.h"
#include "hazards/rotate_bar.h"
#include "hazards/wind.h"

namespace {

// Each test puts a prefab or hand-built hazard in the world, gives it something to act on, runs
// frames and then reads back velocity, rotation or position. The bodies from addBody start at rest
// and have no gravity unless a test turns it on, so any speed they gain comes from the force under
// test. Settings are written before the first frame, because a push happens on entry and not
// continuously. The helix landing and the spinner test also call startAction, since there the
// character itself must fall or be able to die.
class ForceTest : public HazardKit {
 protected:
  // A free body (no gravity) of `mass` with a box collider, still at `position`.
  engine::Rigidbody* addBody(const std::string& name, const std::string& tag, engine::Vec3 position,
                             float mass = 1) {
    engine::Object* o = world.createObject(name);
    o->tag = tag;
    o->transform.setPosition(position);
    o->addComponent<engine::BoxCollider>()->setSize({0.4f, 0.4f, 0.4f});
    auto* rb = o->addComponent<engine::Rigidbody>();
    rb->setUseGravity(false);
    rb->setMass(mass);
    return rb;
  }
};

// ---------------------------------------------------------------- wind
// Zones and bodies stand at x = 5, clear of the character at the origin.

struct WindCase {
  Wind::DirectionForce dir;
  engine::Vec3 push;       // direction of the push
  engine::Vec3 particleX;  // where the particle effect's +x points afterwards
};

// Supplies the suffix of each generated test name. The return after the switch covers values
// outside the enum, which a cast can produce.
std::string directionName(Wind::DirectionForce d) {
  switch (d) {
    case Wind::DirectionForce::Top: return "Top";
    case Wind::DirectionForce::Down: return "Down";
    case Wind::DirectionForce::Left: return "Left";
    case Wind::DirectionForce::Right: return "Right";
  }
  return "Other";
}

class WindDirectionTest : public ForceTest, public ::testing::WithParamInterface<WindCase> {};

// The body already overlaps the zone when the world starts, so its entry is reported in the first
// steps and the push comes then.
TEST_P(WindDirectionTest, PushesOnceAndTurnsItsParticlesTheSameWay) {
  const WindCase& c = GetParam();
  engine::Object* zone = spawn("Wind", {5, 0, 0});
  auto* wind = zone->getComponent<Wind>();
  wind->dirForce = c.dir;
  wind->force = 100;
  // A mass of 2 makes the result depend on the mass: a push that ignored it would leave 2 units
  // per second instead of 1.
  engine::Rigidbody* rb = addBody("Crate", "Untagged", {5, 0, 0}, 2);  // rests inside the zone
  frame();
  // Half a second is about 25 steps of 0.02. A force applied in each of them would build up to 25
  // units per second, so a final speed of 1 proves a single push.
  world.advance(0.5);
  // The effect is found by its place as the prefab's second child, so reordering the children
  // breaks this line. A dot product of unit vectors above 0.999 allows about 2.5 degrees of error.
  EXPECT_GT(glm::dot(zone->children()[1]->transform.right(), c.particleX), 0.999f);
  // One step of 100 on 2 kg: 100 x 0.02 / 2 = 1 unit per second, once.
  EXPECT_NEAR(glm::distance(rb->velocity(), c.push), 0, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Directions, WindDirectionTest,
    ::testing::Values(WindCase{Wind::DirectionForce::Top, {0, 1, 0}, {0, 1, 0}},
                      WindCase{Wind::DirectionForce::Down, {0, -1, 0}, {0, -1, 0}},
                      WindCase{Wind::DirectionForce::Left, {-1, 0, 0}, {-1, 0, 0}},
                      WindCase{Wind::DirectionForce::Right, {1, 0, 0}, {1, 0, 0}}),
    [](const auto& info) { return directionName(info.param.dir); });

TEST_F(ForceTest, WindBlowsLeftUnlessTold) {
  Wind wind;
  EXPECT_EQ(wind.dirForce, Wind::DirectionForce::Left);
  // This Wind belongs to no object, so the call has to work from the component's own fields alone.
  const engine::Quat left = wind.SetDirParticleWind();
  EXPECT_GT(glm::dot(left * engine::Vec3(1, 0, 0), engine::Vec3(-1, 0, 0)), 0.999f) << "turned 180 about y";
  // A half turn about z would also send +x to -x, but it would turn +y upside down. This check
  // tells the two rotations apart.
  EXPECT_GT(glm::dot(left * engine::Vec3(0, 1, 0), engine::Vec3(0, 1, 0)), 0.999f);
  wind.dirForce = static_cast<Wind::DirectionForce>(7);
  EXPECT_EQ(wind.SetDirParticleWind(), left) << "an unknown direction keeps the last rotation";
}

TEST_F(ForceTest, WindPushesAgainOnlyAfterTheBodyLeftAndCameBack) {
  engine::Object* zone = spawn("Wind", {5, 0, 0});
  zone->getComponent<Wind>()->force = 100;
  engine::Rigidbody* rb = addBody("Crate", "Untagged", {5, 0, 0});
  frame();
  world.advance(0.3);
  // Left is the default direction, and 100 x 0.02 / 1 gives 2 units per second towards -x. It is
  // an ASSERT because the checks for a missing second push mean nothing without a first one.
  ASSERT_NEAR(rb->velocity().x, -2, 1e-3f);
  rb->setVelocity({0, 0, 0});
  world.advance(0.3);
  EXPECT_NEAR(rb->velocity().x, 0, 1e-3f) << "resting inside: no second push";

  rb->object().transform.setPosition({5, 10, 0});
  // The steps run while the body is ten units up are what let the physics see it leave. Moved away
  // and back with no step between, it would never count as having left.
  world.advance(0.1);
  rb->object().transform.setPosition({5, 0, 0});
  // Cleared again so that the final -2 can only be a fresh push and not speed kept from before.
  rb->setVelocity({0, 0, 0});
  world.advance(0.1);
  EXPECT_NEAR(rb->velocity().x, -2, 1e-3f);
}

// The body is looked for on the object whose collider entered, not further up its parents. The
// counter on the wheel shows that the entry took place, so a zero speed is not just a missed
// overlap.
TEST_F(ForceTest, WindPushesOnlyABodyOnTheEnteringColliderItself) {
  spawn("Wind", {5, 0, 0})->getComponent<Wind>()->force = 100;
  engine::Rigidbody* parent = addBody("Cart", "Untagged", {5, 5, 0});
  engine::Object* part = world.createObject("Wheel", &parent->object());
  part->transform.localPosition = {0, -5, 0};  // the child collider is in the zone, the parent is not
  part->addComponent<engine::BoxCollider>()->setSize({0.4f, 0.4f, 0.4f});
  auto* counter = part->addComponent<TriggerCounter>();
  frame();
  world.advance(0.3);
  EXPECT_GE(counter->begins, 1) << "it did enter";
  EXPECT_NEAR(glm::length(parent->velocity()), 0, 1e-4f);
}

// ---------------------------------------------------------------- spring pad

struct HelixCase {
  const char* tag;
  bool pushed;
  bool plays;
};

class HelixTagTest : public ForceTest, public ::testing::WithParamInterface<HelixCase> {};

// The tag settles the push and the bounce separately: PlaneRay gets neither, Player and Obstacle
// get both, and an untagged body is pushed without clip or sound.
TEST_P(HelixTagTest, PushesAwayAndBouncesByTag) {
  const HelixCase& c = GetParam();
  // Away from the character, which stands at the origin.
  engine::Object* pad = spawn("Helix", {5, 0, 0});
  auto* helix = pad->getComponentInChildren<Helix>();
  engine::Rigidbody* rb = addBody("Thing", c.tag, {5.3f, 1.0f, 0});  // on the spring, a little aside
  frame();
  world.advance(0.2);
  // The direction may be read after the body has moved: it starts at rest and travels straight
  // away from the helix, so the line between them keeps its direction. The mass is 1, so force
  // times step is already the speed.
  const engine::Vec3 expected = glm::normalize(rb->object().transform.position() - helix->transform().position()) *
                                helix->speedForce * engine::PhysicsWorld::kStep;
  if (c.pushed) {
    EXPECT_NEAR(glm::distance(rb->velocity(), expected), 0, 0.05f * glm::length(expected));
  } else {
    EXPECT_NEAR(glm::length(rb->velocity()), 0, 1e-4f);
  }
  EXPECT_EQ(helix->animation->isPlaying(Helix::kBounceClip), c.plays);
  // Each comparison adds 0 or 1, so a bounce sounded twice would give 2 and fail.
  int sounds = 0;
  for (const auto& p : world.service<engine::Audio>().plays()) sounds += p.path == "audio/Helixjump";
  EXPECT_EQ(sounds, c.plays ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Tags, HelixTagTest,
                         ::testing::Values(HelixCase{"PlaneRay", false, false}, HelixCase{"Player", true, true},
                                           HelixCase{"Obstacle", true, true}, HelixCase{"Untagged", true, false}),
                         [](const auto& info) { return std::string(info.param.tag); });

// With both centres at the same point there is no direction to push in, and normalising the zero
// vector would give NaN, which the speed check would reject. The spring is built by hand so that
// the two positions match exactly.
TEST_F(ForceTest, HelixGivesNoPushWhenTheBodySitsOnItsCentreButStillBounces) {
  engine::Object* pad = world.createObject("Spring");
  pad->transform.setPosition({5, 1, 0});
  auto* volume = pad->addComponent<engine::BoxCollider>();
  volume->setTrigger(true);
  auto* clips = pad->addComponent<engine::ClipPlayer>();
  clips->clips = {Helix::kBounceClip};
  auto* helix = pad->addComponent<Helix>();
  helix->animation = clips;
  engine::Rigidbody* rb = addBody("Player", "Player", {5, 1, 0});
  frame();
  world.advance(0.2);
  EXPECT_NEAR(glm::length(rb->velocity()), 0, 1e-4f);
  EXPECT_TRUE(clips->isPlaying(Helix::kBounceClip));
}

TEST_F(ForceTest, CharacterLandingOnTheHelixIsThrownUp) {
  spawn("Helix", {0, 0, 0});
  root->transform.setPosition({0, 2, 0});
  frame();
  startAction();  // gravity on: it falls onto the pad
  // Falling makes y negative, so a value above 3 can only come from the pad. It is tested after
  // every frame because gravity soon eats the upward speed.
  ASSERT_TRUE(runUntil([&] { return body->velocity().y > 3; }, 1.5)) << "never thrown";
}

// ---------------------------------------------------------------- moving parts

TEST_F(ForceTest, HingedBarTurnsButStaysWhereItIs) {
  engine::Object* hinge = spawn("HingedBar", {0, 3, 0});
  engine::Object* bar = hinge->getComponent<RotateBar>()->objRotate.get();
  // A weight dropped on one end tips the bar about its pin.
  addBody("Weight", "Untagged", {1.2f, 4, 0}, 3)->setUseGravity(true);
  frame();
  world.advance(1.5);
  EXPECT_LT(glm::distance(bar->transform.position(), engine::Vec3(0, 3, 0)), 1e-3f);
  // The weight lands at x = 1.2, on the bar's +x side, so the right axis dips. A y of -0.2 is a
  // tilt of about 11.5 degrees.
  EXPECT_LT(bar->transform.right().y, -0.2f) << "the loaded end went down";
}

TEST_F(ForceTest, RotateTurnsAtItsSpeedWhateverTheFrameRate) {
  // At 30 fps a frame turns 3 degrees, at 144 fps 0.625 degrees, and one second of either adds up
  // to 90.
  for (float fps : {30.0f, 60.0f, 144.0f}) {
    engine::Object* o = world.createObject("Spinner");
    o->addComponent<Rotate>()->speed = 90;
    frame();  // its first frame comes after it was enabled
    const engine::Vec3 before = o->transform.forward();
    const int frames = static_cast<int>(fps);
    for (int i = 0; i < frames; ++i) world.frame(1.0f / fps);
    const engine::Vec3 after = o->transform.forward();
    EXPECT_NEAR(glm::dot(before, after), 0, 1e-3f) << fps << " fps: a quarter turn in one second";
    // The dot product is also zero for a quarter turn about another axis. The cross product's y
    // fixes the axis, and abs accepts either sense of rotation.
    EXPECT_NEAR(std::abs(glm::cross(before, after).y), 1, 1e-3f) << "about the vertical axis";
    world.destroy(o);
  }
}

TEST_F(ForceTest, SpinnerBladesSweepThroughTheCharacter) {
  placeCharacter({0, 0, 0});
  spawn("Spinner", {-1.2f, 1.1f, 0});
  frame();
  startAction();
  // The spinner stands 1.2 to the side at chest height, so its blades must turn before one reaches
  // the character. The cause "trigger" then rules out a loss by tilt or fall.
  ASSERT_TRUE(runUntil([&] { return player->isDead; }, 4));
  EXPECT_EQ(lossCause(), "trigger");
}

}  // namespace
