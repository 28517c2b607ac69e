// Routines, delayed calls and the main-thread dispatcher.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/scene/world.h"
#include "engine/time/routine.h"
#include "support/temp_dir.h"

namespace {

using namespace engine;

class Runner : public Component {
 public:
  std::vector<std::string> steps;
  // The text is taken by value so that the coroutine frame owns it; a reference to the caller's
  // temporary would dangle once the wait suspends.
  Routine waitThenNote(double seconds, std::string what) {
    co_await WaitSeconds{seconds};
    steps.push_back(std::move(what));
  }
  Routine twoFrames() {
    steps.push_back("a");
    co_await NextFrame{};
    steps.push_back("b");
    co_await NextFrame{};
    steps.push_back("c");
  }
  Routine parent() {
    steps.push_back("parent");
    co_await waitThenNote(0.5, "child");
    steps.push_back("after child");
  }
  // Stops its own routine while still executing. The body runs on to the next co_await and is not
  // resumed from there, so "never" is not recorded.
  Routine stopsItself() {
    steps.push_back("before");
    stopAllRoutines();
    co_await NextFrame{};
    steps.push_back("never");
  }
};

class RoutineTest : public ::testing::Test {
 protected:
  // Declared before the world, so the directory is destroyed after it.
  testing_support::TempDir dir;
  World world{{.assetRoot = dir.path(), .dataDir = dir.path()}};
  // The world owns the component; this pointer dangles once its object is destroyed.
  Runner* runner = world.createObject("R")->addComponent<Runner>();
  static constexpr float kDt = 1.0f / 60;
};

TEST_F(RoutineTest, WaitSecondsCountsGameTime) {
  runner->startRoutine(runner->waitThenNote(3.0, "done"));
  world.advance(2.98);
  EXPECT_TRUE(runner->steps.empty());
  // Brings the total to 3.02, just past the 3.0 wait that 2.98 fell short of.
  world.advance(0.04);
  EXPECT_EQ(runner->steps, std::vector<std::string>{"done"});
}

TEST_F(RoutineTest, RunsAtOnceToTheFirstWaitThenOneStepPerFrame) {
  runner->startRoutine(runner->twoFrames());
  EXPECT_EQ(runner->steps, std::vector<std::string>{"a"});
  world.frame(kDt);
  EXPECT_EQ(runner->steps.size(), 2u);
  world.frame(kDt);
  EXPECT_EQ(runner->steps.size(), 3u);
  // The routine is gone in the same frame as its last step, with no extra frame needed.
  EXPECT_EQ(world.routines().running(), 0u);
}

TEST_F(RoutineTest, AwaitingARoutineRunsItAsAChild) {
  runner->startRoutine(runner->parent());
  world.advance(0.55);
  // Leaves the parent a frame to resume after the child's 0.5 wait has ended.
  world.frame(kDt);
  EXPECT_EQ(runner->steps, (std::vector<std::string>{"parent", "child", "after child"}));
}

TEST_F(RoutineTest, StopWhenTheObjectIsDeactivatedOrDestroyed) {
  runner->startRoutine(runner->waitThenNote(0.1, "late"));
  runner->object().setActive(false);
  // Reactivating does not revive the stopped routine: 0.5 is well past its 0.1 wait, yet nothing
  // is noted.
  runner->object().setActive(true);
  world.advance(0.5);
  EXPECT_TRUE(runner->steps.empty());

  runner->startRoutine(runner->waitThenNote(0.1, "late"));
  world.destroy(&runner->object());
  world.advance(0.5);
  // The runner went with its object, so the check asks the world rather than reading steps.
  EXPECT_EQ(world.routines().running(), 0u);
}

TEST_F(RoutineTest, DisablingTheComponentDoesNotStopIt) {
  runner->startRoutine(runner->waitThenNote(0.1, "ran"));
  runner->setEnabled(false);
  world.advance(0.2);
  EXPECT_EQ(runner->steps, std::vector<std::string>{"ran"});
}

TEST_F(RoutineTest, ARoutineCanStopItselfSafely) {
  runner->startRoutine(runner->stopsItself());
  world.advance(0.1);
  EXPECT_EQ(runner->steps, std::vector<std::string>{"before"});
}

TEST_F(RoutineTest, DelayedCallsRunOnceAndDieWithTheirOwner) {
  int calls = 0;
  runner->invoke(0.5f, [&] { ++calls; });
  world.advance(0.45);
  EXPECT_EQ(calls, 0);
  world.advance(0.1);
  EXPECT_EQ(calls, 1);
  // A call repeating every 0.5 would have fired again by now, at 1.55 in total.
  world.advance(1);
  EXPECT_EQ(calls, 1);

  runner->invoke(0.5f, [&] { ++calls; });
  world.destroy(&runner->object());
  world.advance(1);
  EXPECT_EQ(calls, 1);
}

TEST_F(RoutineTest, UnownedRoutineSurvivesASceneLoad) {
  dir.write("scenes/Empty.json", R"({"objects": []})");
  bool ran = false;
  // The flag is a parameter because the coroutine frame copies parameters, while captures stay in
  // the lambda object.
  auto free = [](bool* flag) -> Routine {
    co_await WaitSeconds{0.5};
    *flag = true;
  };
  // With a null owner, no object's destruction during the load can end the routine.
  world.routines().start(free(&ran), nullptr);
  world.loadScene("Empty");
  world.advance(1);
  EXPECT_TRUE(ran);
}

TEST_F(RoutineTest, DispatcherRunsPostsFromOtherThreadsInOrderAtTheNextFrame) {
  std::vector<int> seen;
  std::thread producer([&] {
    for (int i = 0; i < 100; ++i) world.dispatcher().post([&seen, i] { seen.push_back(i); });
  });
  // Joining first puts all 100 posts in the queue ahead of the nested one and makes reading seen
  // race-free.
  producer.join();
  EXPECT_TRUE(seen.empty());
  // An action posted while draining waits for the following frame.
  world.dispatcher().post([&] { world.dispatcher().post([&] { seen.push_back(-1); }); });
  world.frame(kDt);
  // The outer action ran in this frame too, but its inner post did not, so the size is 100 and not
  // 101.
  ASSERT_EQ(seen.size(), 100u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(seen[i], i);
  world.frame(kDt);
  EXPECT_EQ(seen.back(), -1);
}

}  // namespace
