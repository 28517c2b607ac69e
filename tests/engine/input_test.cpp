// The per-frame input model: touch phases, the primary pointer, keys, and the
// scripted source landing samples in the frames they belong to.
#include "engine/input/input.h"

#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "engine/input/scripted_input.h"
#include "support/temp_dir.h"

namespace {

using engine::Input;
using engine::Key;
using engine::PointerSample;
using engine::TouchPhase;
using engine::Vec2;

// Feeds touches, pointer events and keys to the world's Input, runs a frame and checks what that
// frame reports. Events wait until the next `frame()` call, which turns them into touch phases and
// button states, so each test sends first, steps second and asks last. The button queries and
// pointer position follow the primary finger, while the touch list covers the others as well. A
// scripted source is driven by game time instead, and a component records what it sees from inside
// the frame.
constexpr float kFrame = 1.0f / 60.0f;

// Member order matters: the world needs the folder's path, and `input` refers to a service inside
// the world. Destruction runs the other way, so the world ends before its folder goes.
class InputTest : public ::testing::Test {
 protected:
  testing_support::TempDir dir;
  engine::World world{engine::WorldConfig{.dataDir = dir.path()}};
  Input& input = world.service<Input>();

  void frame() { world.frame(kFrame); }
  // Searches by finger id, since a touch's place in the list need not match it. An empty result
  // means the finger is not reported at all.
  std::optional<TouchPhase> phaseOf(int finger) const {
    for (const auto& t : input.touches())
      if (t.fingerId == finger) return t.phase;
    return std::nullopt;
  }
};

// What a component sees in its onFrame, frame by frame.
struct Seen {
  int touches;
  std::optional<TouchPhase> phase;
  // `down` and `up` mark the frame of the change; `held` is the state after it, so it is already
  // false in the frame of the lift.
  bool down, held, up;
  Vec2 delta;
};

class InputRecorder : public engine::Component {
 public:
  std::vector<Seen> frames;
  void onFrame() override {
    auto& in = world().service<Input>();
    std::optional<TouchPhase> phase;
    Vec2 delta{0, 0};
    // getTouch throws when there is no such touch, so the phase stays empty and the delta zero in
    // frames without one.
    if (in.touchCount() > 0) {
      phase = in.getTouch(0).phase;
      delta = in.getTouch(0).deltaPosition;
    }
    frames.push_back({in.touchCount(), phase, in.mouseButtonDown(0), in.mouseButton(0), in.mouseButtonUp(0), delta});
  }
};

TEST_F(InputTest, ScriptedStrokeGivesPhasesOnTheRightFrames) {
  using K = PointerSample::Kind;
  // Frame n runs at game time n/60; samples sit exactly on frame times.
  input.addSource(std::make_unique<engine::ScriptedInput>(std::vector<PointerSample>{
      {4 * kFrame, K::Move, {110, 200}},  // listed out of order: played by time
      {1 * kFrame, K::Move, {50, 50}},    // hovering: no touch, just the pointer
      {2 * kFrame, K::Down, {100, 200}},
      {6 * kFrame, K::Up, {120, 210}},
  }));
  // The first frame runs at 1/60, where only the hovering move is due.
  frame();
  EXPECT_EQ(input.touchCount(), 0);
  EXPECT_FALSE(input.mouseButton(0));
  EXPECT_EQ(input.pointerPosition(), Vec2(50, 50));

  // Added after the first frame, so its first entry is frame 2, the one with the press. The six
  // frames that follow are 2 to 7, hence the `i + 2` in the trace.
  auto* rec = world.createObject("Recorder")->addComponent<InputRecorder>();
  for (int i = 0; i < 6; ++i) frame();

  // Each delta is measured from the sample before: (100, 200) to (110, 200) gives (10, 0), and the
  // lift at (120, 210) adds (10, 10), so the last movement is not lost.
  const std::vector<Seen> expected = {
      {1, TouchPhase::Began, true, true, false, {0, 0}},        // t = 2/60
      {1, TouchPhase::Stationary, false, true, false, {0, 0}},  // nothing happened
      {1, TouchPhase::Moved, false, true, false, {10, 0}},      // t = 4/60
      {1, TouchPhase::Stationary, false, true, false, {0, 0}},
      {1, TouchPhase::Ended, false, false, true, {10, 10}},     // t = 6/60
      {0, std::nullopt, false, false, false, {0, 0}},
  };
  ASSERT_EQ(rec->frames.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE("frame " + std::to_string(i + 2));
    const Seen& got = rec->frames[i];
    EXPECT_EQ(got.touches, expected[i].touches);
    EXPECT_EQ(got.phase, expected[i].phase);
    EXPECT_EQ(got.down, expected[i].down);
    EXPECT_EQ(got.held, expected[i].held);
    EXPECT_EQ(got.up, expected[i].up);
    EXPECT_EQ(got.delta, expected[i].delta);
  }
  // The pointer stays where the finger lifted, even with no touch left.
  EXPECT_EQ(input.pointerPosition(), Vec2(120, 210));
}

TEST_F(InputTest, DownAndUpInOneFrameBothCount) {
  input.pointerDown({10, 20});
  input.pointerMove({15, 20});
  input.pointerUp({30, 40});
  frame();
  EXPECT_TRUE(input.mouseButtonDown(0));
  EXPECT_TRUE(input.mouseButtonUp(0));
  // Held is the state once the frame's events are all applied, so a press and lift in one frame
  // leave it false.
  EXPECT_FALSE(input.mouseButton(0));
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Began);  // the end waits a frame, so Began is seen

  frame();
  EXPECT_FALSE(input.mouseButtonDown(0));
  EXPECT_FALSE(input.mouseButtonUp(0));  // reported once, in the frame it happened
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(input.getTouch(0).position, Vec2(30, 40));

  frame();
  EXPECT_EQ(input.touchCount(), 0);
  EXPECT_THROW(input.getTouch(0), std::out_of_range);
}

TEST_F(InputTest, ASecondFingerIsItsOwnTouchAndNotThePointer) {
  input.touch(0, TouchPhase::Began, {100, 100});
  frame();
  input.touch(1, TouchPhase::Began, {300, 300});
  frame();
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(phaseOf(0), TouchPhase::Stationary);
  EXPECT_EQ(phaseOf(1), TouchPhase::Began);
  // Finger 0 came first and stays the pointer, so the second finger's start is no new button
  // press.
  EXPECT_FALSE(input.mouseButtonDown(0));
  EXPECT_TRUE(input.mouseButton(0));
  EXPECT_EQ(input.pointerPosition(), Vec2(100, 100));

  input.touch(1, TouchPhase::Canceled, {300, 300});
  input.touch(0, TouchPhase::Moved, {105, 100});
  frame();
  EXPECT_EQ(phaseOf(0), TouchPhase::Moved);
  EXPECT_EQ(phaseOf(1), TouchPhase::Canceled);
  frame();
  // A canceled touch is reported for one frame, as an ended one is, and then leaves the list;
  // finger 0 remains.
  EXPECT_EQ(input.touchCount(), 1);
}

TEST_F(InputTest, WithMultiTouchOffOnlyTheFirstFingerIsReported) {
  input.multiTouchEnabled = false;
  input.touch(3, TouchPhase::Began, {1, 1});
  input.touch(4, TouchPhase::Began, {2, 2});
  frame();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.getTouch(0).fingerId, 3);

  // Finger 4 is still down while finger 3 lifts. It must not take over the free place, since its
  // start was never reported.
  input.touch(4, TouchPhase::Moved, {5, 5});
  input.touch(3, TouchPhase::Ended, {1, 1});
  frame();
  EXPECT_EQ(phaseOf(4), std::nullopt);  // ignored until it lifts
  // In one frame the ignored finger lifts and a new one lands; the new one counts because no
  // reported finger is down any more.
  input.touch(4, TouchPhase::Ended, {5, 5});
  input.touch(5, TouchPhase::Began, {6, 6});
  frame();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.getTouch(0).fingerId, 5);
}

TEST_F(InputTest, KeysCountOnlyInTheFrameTheyWerePressed) {
  input.keyPress('A');
  input.keyPress(Key::Escape);
  frame();
  // Letters match in either case: 'A' was pressed, and both 'a' and the key made from 'A' find it.
  EXPECT_TRUE(input.keyDown('a'));
  EXPECT_TRUE(input.keyDown(engine::keyOf('A')));
  EXPECT_TRUE(input.keyDown(Key::Escape));
  EXPECT_FALSE(input.keyDown(Key::Space));
  frame();
  EXPECT_FALSE(input.keyDown('a'));
  EXPECT_FALSE(input.keyDown(Key::Escape));
}

TEST_F(InputTest, InterfaceHitTestIsWhateverTheInterfaceInstalls) {
  input.touch(0, TouchPhase::Began, {10, 1200});
  frame();
  EXPECT_FALSE(input.isPointerOverInterface());
  // Installed after the frame has run and still used at once: the test is called when the question
  // is asked. The touch at y = 1200 is over the interface, the explicit point at y = 10 is not.
  input.pointerOverInterface = [](Vec2 p) { return p.y > 1000; };
  EXPECT_TRUE(input.isPointerOverInterface());
  EXPECT_TRUE(input.isTouchOverInterface(0));
  EXPECT_FALSE(input.isTouchOverInterface(1));  // no such finger
  EXPECT_FALSE(input.isPointerOverInterface({10, 10}));
}

}  // namespace
