// SDL events into the input model: coordinates, finger ids, keys.
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/input/sdl_input_source.h"
#include "support/temp_dir.h"

namespace {

using namespace engine;

TEST(WindowToScreenPixel, FlipsToABottomLeftOriginAndScalesToTheDrawable) {
  struct Case {
    Vec2 window, windowSize, drawable, expected;
  };
  // Window y grows downwards and screen y upwards. In the last case y = 200 of 960 lies 760 above
  // the bottom, and a drawable twice as large makes that 1520; x = 100 just doubles to 200.
  for (const Case& c : {
           Case{{0, 0}, {540, 960}, {540, 960}, {0, 960}},            // top-left corner
           Case{{540, 960}, {540, 960}, {540, 960}, {540, 0}},        // bottom-right
           Case{{100, 200}, {540, 960}, {540, 960}, {100, 760}},
           Case{{100, 200}, {540, 960}, {1080, 1920}, {200, 1520}},   // high-density display
       }) {
    const Vec2 p = windowToScreenPixel(c.window, c.windowSize, c.drawable);
    EXPECT_FLOAT_EQ(p.x, c.expected.x);
    EXPECT_FLOAT_EQ(p.y, c.expected.y);
  }
  // Finger coordinates are fractions of the window from its top left: 0.25 * 1080 = 270, and (1 -
  // 0.25) * 1920 = 1440.
  const Vec2 f = fingerToScreenPixel({0.25f, 0.25f}, {1080, 1920});
  EXPECT_FLOAT_EQ(f.x, 270);
  EXPECT_FLOAT_EQ(f.y, 1440);
}

TEST(KeyFromSdl, MapsLettersDigitsNamedAndFunctionKeys) {
  EXPECT_EQ(keyFromSdl(SDLK_a), keyOf('a'));
  EXPECT_EQ(keyFromSdl(SDLK_z), keyOf('Z'));
  EXPECT_EQ(keyFromSdl(SDLK_7), keyOf('7'));
  EXPECT_EQ(keyFromSdl(SDLK_ESCAPE), Key::Escape);
  EXPECT_EQ(keyFromSdl(SDLK_SPACE), Key::Space);
  EXPECT_EQ(keyFromSdl(SDLK_RETURN), Key::Return);
  EXPECT_EQ(keyFromSdl(SDLK_KP_ENTER), Key::Return);
  EXPECT_EQ(keyFromSdl(SDLK_F1), Key::F1);
  EXPECT_EQ(keyFromSdl(SDLK_F5), Key::F5);
  EXPECT_EQ(keyFromSdl(SDLK_F12), Key::F12);
  // A key without a mapping gives an empty result, which tests as false.
  EXPECT_FALSE(keyFromSdl(SDLK_LSHIFT));
}

class SdlInputTest : public ::testing::Test {
 protected:
  // Initialization follows the order of the members: dir_ before world_, whose config needs its
  // path, and world_ before input_, which refers to a service inside it.
  SdlInputTest() : world_(config()), input_(world_.service<Input>()) {
    auto s = std::make_unique<SdlInputSource>(Vec2(540, 960), Vec2(1080, 1920));
    // The raw pointer is taken before the move, since input_ owns the source from then on and the
    // tests still feed it events.
    source_ = s.get();
    input_.addSource(std::move(s));
  }
  WorldConfig config() {
    WorldConfig c;
    c.dataDir = dir_.path();
    return c;
  }

  // Takes window pixels of the 540x960 window. SDL_Event is a union, so the type decides whether
  // the motion or the button part is filled in.
  void mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.which = which;
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.which = which;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
    }
    // True means the source took the event, even where it then makes no touch of it.
    EXPECT_TRUE(source_->handle(e));
  }
  void finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    EXPECT_TRUE(source_->handle(e));
  }
  const Touch* touch(int id) const {
    for (const Touch& t : input_.touches())
      if (t.fingerId == id) return &t;
    return nullptr;
  }
  // Tests feed events first, then run a frame, and only then read input_.
  void frame() { world_.frame(1.0f / 60.0f); }

  testing_support::TempDir dir_;
  World world_;
  Input& input_;
  SdlInputSource* source_ = nullptr;
};

TEST_F(SdlInputTest, TheMouseDrawsAsTouchZeroInDrawablePixels) {
  mouse(SDL_MOUSEMOTION, 10, 10);  // hovering: no touch
  frame();
  EXPECT_EQ(input_.touchCount(), 0);

  mouse(SDL_MOUSEBUTTONDOWN, 100, 200);
  frame();
  ASSERT_NE(touch(0), nullptr);
  EXPECT_EQ(touch(0)->phase, TouchPhase::Began);
  EXPECT_TRUE(input_.mouseButtonDown(0));
  // The drawable is twice the window: x is 100 * 2 = 200 and y is (960 - 200) * 2 = 1520.
  EXPECT_EQ(input_.pointerPosition(), Vec2(200, 1520));

  mouse(SDL_MOUSEMOTION, 110, 200);
  frame();
  EXPECT_EQ(touch(0)->phase, TouchPhase::Moved);
  // Ten window pixels to the right are twenty in the drawable.
  EXPECT_EQ(touch(0)->deltaPosition, Vec2(20, 0));

  mouse(SDL_MOUSEBUTTONUP, 110, 200);
  frame();
  EXPECT_EQ(touch(0)->phase, TouchPhase::Ended);
  EXPECT_TRUE(input_.mouseButtonUp(0));
}

TEST_F(SdlInputTest, MouseEventsMadeUpFromTouchesAreDropped) {
  // SDL marks mouse events it synthesizes from a finger with this id. Counting them as well would
  // turn one finger into two touches.
  mouse(SDL_MOUSEBUTTONDOWN, 100, 200, SDL_TOUCH_MOUSEID);
  frame();
  EXPECT_EQ(input_.touchCount(), 0);
  EXPECT_FALSE(input_.mouseButtonDown(0));
}

TEST_F(SdlInputTest, FingersTakeTheSmallestFreeIdAndTheFirstDrivesThePointer) {
  finger(SDL_FINGERDOWN, 501, 0.5f, 0.5f);
  finger(SDL_FINGERDOWN, 502, 0.25f, 0.5f);
  frame();
  ASSERT_NE(touch(0), nullptr);
  ASSERT_NE(touch(1), nullptr);
  EXPECT_EQ(touch(0)->position, Vec2(540, 960));
  EXPECT_EQ(touch(1)->position, Vec2(270, 960));
  EXPECT_TRUE(input_.mouseButtonDown(0));

  finger(SDL_FINGERUP, 501, 0.5f, 0.5f);
  // An unknown finger's motion starts no touch, so the count below stays at two.
  finger(SDL_FINGERMOTION, 999, 0.1f, 0.1f);  // a finger down before the window saw it
  frame();
  EXPECT_EQ(touch(0)->phase, TouchPhase::Ended);
  // A lifted finger is still listed, as Ended, in the frame that reports it. The next frame
  // removes it, and only then can its id go to a new finger.
  EXPECT_EQ(input_.touchCount(), 2);
  frame();
  finger(SDL_FINGERDOWN, 503, 0.75f, 0.75f);  // 0 is free again
  frame();
  ASSERT_NE(touch(0), nullptr);
  EXPECT_EQ(touch(0)->phase, TouchPhase::Began);
  // 0.75 * 1080 = 810 across, and (1 - 0.75) * 1920 = 480 up from the bottom.
  EXPECT_EQ(touch(0)->position, Vec2(810, 480));
}

TEST_F(SdlInputTest, AFingerWhileTheMouseIsHeldDoesNotTakeTouchZero) {
  mouse(SDL_MOUSEBUTTONDOWN, 100, 200);
  finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f);
  frame();
  // The held mouse occupies id 0, so the finger gets 1 and the pointer's touch stays where the
  // mouse put it.
  ASSERT_NE(touch(1), nullptr);
  EXPECT_EQ(touch(0)->position, Vec2(200, 1520));
}

TEST_F(SdlInputTest, KeysArePressesAndRepeatsAreNot) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_F5;
  source_->handle(e);
  frame();
  EXPECT_TRUE(input_.keyDown(Key::F5));
  // The same event again, now flagged as the keyboard's auto-repeat: holding a key must not count
  // as pressing it anew.
  e.key.repeat = 1;
  source_->handle(e);
  frame();
  EXPECT_FALSE(input_.keyDown(Key::F5));

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_FALSE(source_->handle(quit)) << "window events are the window's";
}

}  // namespace
