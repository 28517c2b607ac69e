// Clouds and ponds that rain pooled raindrops, and the drops that hide once
// they leave the screen.
#include <gtest/gtest.h>

#include "engine/platform/screen.h"
#include "hazards/bullet_rain.h"
#include "hazards/cloud.h"
#include "hazards/hazard_kit.h"
#include "hazards/pond.h"

namespace {

// Drives clouds and ponds through a simulated world and counts the raindrops that result. The
// tests spawn a hazard, run a frame, start the action when the hazard should work by itself, then
// advance time in known amounts. Drops are found by name among the world's root objects. One
// helper counts the shown ones and the other also returns hidden ones, which is how reuse is told
// from a newly made drop. Further tests cover the end of a level and the hiding of drops at the
// screen border.
class RainTest : public HazardKit {
 protected:
  // Raindrops shown right now.
  int drops() const {
    int n = 0;
    for (engine::Object* r : world.roots()) n += r->name == "Raindrop" && r->activeSelf();
    return n;
  }
  std::vector<engine::Object*> allDrops() const {
    std::vector<engine::Object*> out;
    for (engine::Object* r : world.roots())
      if (r->name == "Raindrop") out.push_back(r);
    return out;
  }
};

// A frame time that adds up exactly: four frames make 0.5, which is not yet
// more than 0.5; the fifth drops and throws away its 0.125 of overshoot.
TEST_F(RainTest, CloudDropsEachTimeTheTimerPassesAndDiscardsTheOvershoot) {
  auto* cloud = spawn("Cloud", {0, 5, 0})->getComponent<Cloud>();
  cloud->timerToSpawn = 0.5f;
  frame();
  startAction();
  std::vector<int> countAfterFrame;
  for (int i = 1; i <= 15; ++i) {
    world.frame(0.125f);
    countAfterFrame.push_back(drops());
  }
  // A drop comes on frames 5, 10 and 15. Had the overshoot of 0.125 been carried over, four more
  // frames would already pass 0.5 and the second drop would come on frame 9.
  const std::vector<int> expected{0, 0, 0, 0, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3};
  EXPECT_EQ(countAfterFrame, expected);
}

struct DriftCase {
  // True moves the cloud towards negative x, so the expected dx is -2 instead of 2.
  bool isMoveLeft;
  float dx;  // after one second at speed 2
};

class CloudDriftTest : public RainTest, public ::testing::WithParamInterface<DriftCase> {};

TEST_P(CloudDriftTest, DriftsAlongXAndDropsFromWhereItIs) {
  engine::Object* o = spawn("Cloud", {0, 5, 1});
  auto* cloud = o->getComponent<Cloud>();
  cloud->Speed = 2;
  // Just under the one second of action, so exactly one drop falls, near the end of the drift. A
  // second would need about 1.9 seconds.
  cloud->timerToSpawn = 0.95f;
  cloud->isMoveLeft = GetParam().isMoveLeft;
  frame();
  world.advance(0.5);
  EXPECT_EQ(o->transform.position(), engine::Vec3(0, 5, 1)) << "still until the stroke is released";

  startAction();
  world.advance(1.0);
  const engine::Vec3 p = o->transform.position();
  // At speed 2 the tolerance of 0.05 allows 0.025 seconds of difference in when the drift starts
  // and ends.
  EXPECT_NEAR(p.x, GetParam().dx, 0.05f);
  EXPECT_EQ(p.y, 5);
  EXPECT_EQ(p.z, 1);
  ASSERT_EQ(drops(), 1);
  engine::Object* drop = allDrops().front();
  // The drop is released at about 0.96 of the second, so near x = 1.92 or -1.92. One released at
  // the cloud's starting x of 0 would fail.
  EXPECT_NEAR(drop->transform.position().x, GetParam().dx * 0.96f, 0.1f) << "dropped where the cloud was";
  // The dot product of two unit vectors is the cosine of their angle, so this allows a lean of
  // less than one degree.
  EXPECT_GT(glm::dot(drop->transform.up(), engine::Vec3(0, 1, 0)), 0.9999f);
}

INSTANTIATE_TEST_SUITE_P(Directions, CloudDriftTest, ::testing::Values(DriftCase{false, 2}, DriftCase{true, -2}),
                         [](const auto& info) { return std::string(info.param.isMoveLeft ? "Left" : "Right"); });

// The action is not started here, so the drops come from the direct SpawnRain calls alone.
TEST_F(RainTest, CloudReusesAHiddenDropAndStartsItFromRest) {
  auto* cloud = spawn("Cloud", {0, 5, 0})->getComponent<Cloud>();
  frame();
  BulletRain* first = cloud->SpawnRain({0, 5, 0});
  world.advance(0.5);  // falling
  // Hiding the drop is all it takes to make it free for the next SpawnRain, which must then return
  // the same pointer.
  first->object().setActive(false);
  BulletRain* again = cloud->SpawnRain({1, 6, 0});
  EXPECT_EQ(again, first);
  EXPECT_TRUE(again->object().activeSelf());
  EXPECT_EQ(again->transform().position(), engine::Vec3(1, 6, 0));
  world.advance(0.05);
  // A drop still falling at 3 units a second would lose 0.15 in this time and end at 5.85. One
  // that starts from rest hardly moves.
  EXPECT_GT(again->transform().position().y, 5.9f) << "its old fall is gone";
  // Hidden drops count here too, so a second drop made along the way would show up.
  EXPECT_EQ(allDrops().size(), 1u);
}

TEST_F(RainTest, PondDripsFromItsSpawnPoint) {
  engine::Object* o = spawn("Pond", {2, 6, 0});
  auto* pond = o->getComponent<Pond>();
  pond->timerToSpawn = 0.25f;
  frame();
  startAction();
  // Three frames make 0.375, which is past 0.25, while two drops would need at least 0.5. The
  // position is read straight after, before the drop can fall far from the spawn point.
  for (int i = 0; i < 3; ++i) world.frame(0.125f);
  ASSERT_EQ(drops(), 1);
  engine::Object* drop = allDrops().front();
  EXPECT_LT(glm::distance(drop->transform.position(), pond->spawnPos->transform.position()), 0.05f);
  EXPECT_GT(glm::dot(drop->transform.up(), engine::Vec3(0, 1, 0)), 0.9999f);
}

// Unlike the cloud, the pond hands a reused drop out with the fall it had.
TEST_F(RainTest, PondReusesAHiddenDropWithTheFallItHad) {
  auto* pond = spawn("Pond", {2, 6, 0})->getComponent<Pond>();
  frame();
  BulletRain* first = pond->SpawnRain();
  ASSERT_TRUE(first);
  world.advance(0.5);
  auto* body = first->object().getComponent<engine::Rigidbody>();
  const float fall = body->velocity().y;
  // The checks below can only tell a kept fall from a fresh start if the drop is already fast.
  ASSERT_LT(fall, -3);
  first->object().setActive(false);
  EXPECT_EQ(pond->SpawnRain(), first);
  EXPECT_NEAR(body->velocity().y, fall, 1e-3f);
  // Read after the second SpawnRain, so the distance is measured from wherever the reused drop was
  // put.
  const float start = first->transform().position().y;
  world.advance(0.05);
  // With a fall of -5 the drop must lose more than 0.2, which is 0.25 less a margin of a fifth.
  // From rest it would lose only about 0.01.
  EXPECT_LT(first->transform().position().y, start + 0.05f * fall * 0.8f) << "it goes on falling fast";
}

// A won level stops the rain through Complete(); a loss by tipping over
// does not tell the hazards, so it keeps raining.
class RainAfterTheEndTest : public RainTest, public ::testing::WithParamInterface<bool> {};

TEST_P(RainAfterTheEndTest, StopsOnAWinAndGoesOnAfterATipOver) {
  const bool won = GetParam();
  placeCharacter({0, 0, 0});
  auto* cloud = spawn("Cloud", {-3, 6, 0})->getComponent<Cloud>();
  auto* pond = spawn("Pond", {3, 6, 0})->getComponent<Pond>();
  frame();
  startAction();
  world.advance(1.0);
  if (won) {
    winLevel();
  } else {
    root->transform.setEulerAngles({0, 0, 30});
    frame();
    // Makes sure the attempt was really lost by tilting before the rain is judged.
    ASSERT_EQ(lossCause(), "tilt");
  }
  // Taken after the level has ended, so the comparisons below see only what happens from then on.
  const float cloudX = cloud->transform().position().x;
  const float cloudTimer = cloud->timer;
  const int before = drops();
  world.advance(1.5);
  EXPECT_EQ(cloud->isAction, !won);
  EXPECT_EQ(pond->isAction, !won);
  // Asks for more drops rather than an equal number, so drops that hide after a win do not fail
  // the test.
  EXPECT_EQ(drops() > before, !won);
  EXPECT_EQ(cloud->transform().position().x == cloudX, won) << "a stopped cloud stops drifting too";
  if (won) {
    // Checked only after a win, since a cloud that goes on raining also goes on counting.
    EXPECT_EQ(cloud->timer, cloudTimer) << "the timer keeps its value across the stop";
  }
}

INSTANTIATE_TEST_SUITE_P(Ends, RainAfterTheEndTest, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Won" : "TippedOver"); });

// An orthographic camera 10 x 10 units wide on a 100 x 100 screen: one pixel
// is 0.1 units, and the borders fall on exact numbers.
class RaindropScreenTest : public RainTest, public ::testing::WithParamInterface<std::pair<engine::Vec3, bool>> {};

TEST_P(RaindropScreenTest, HidesOnlyBeyondTheScreenBorder) {
  world.service<engine::Screen>().setSize(100, 100);
  engine::Object* camObject = world.createObject("Main Camera");
  camObject->tag = "MainCamera";
  camObject->transform.setPosition({0, 0, -10});
  auto* cam = camObject->addComponent<engine::Camera>();
  cam->orthographic = true;
  // Half the height of the view, which gives the 10 units; the square screen makes the width the
  // same.
  cam->orthographicSize = 5;

  engine::Object* drop = spawn("Raindrop", GetParam().first);
  // Keeps gravity from moving the drop off the tested point during the two frames.
  drop->getComponent<engine::Rigidbody>()->setKinematic(true);
  frame();
  frame();
  EXPECT_EQ(drop->activeSelf(), GetParam().second)
      << "at screen " << cam->worldToScreenPoint(GetParam().first).x << ", "
      << cam->worldToScreenPoint(GetParam().first).y;
}

// x = 5 lands on pixel 100 and stays shown, 5.1 lands on 101 and hides, and -5.1 lands on -1 and
// hides. Each side has a point on the border and one a pixel beyond it; the corner at (-5, -5)
// serves both left and bottom.
INSTANTIATE_TEST_SUITE_P(
    Borders, RaindropScreenTest,
    ::testing::Values(std::pair{engine::Vec3(0, 0, 0), true}, std::pair{engine::Vec3(5, 0, 0), true},
                      std::pair{engine::Vec3(5.1f, 0, 0), false}, std::pair{engine::Vec3(-5, -5, 0), true},
                      std::pair{engine::Vec3(-5.1f, 0, 0), false}, std::pair{engine::Vec3(0, 5, 0), true},
                      std::pair{engine::Vec3(0, 5.1f, 0), false}, std::pair{engine::Vec3(0, -5.1f, 0), false}));

}  // namespace
