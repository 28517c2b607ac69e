// The window and its OpenGL renderer: small worlds drawn in a hidden window
// on a private Xvfb display, read back through an off-screen target, and
// window events reaching the world.
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <cstdlib>
#include <memory>
#include <optional>

#include "engine/platform/screen.h"
#include "engine/input/input.h"
#include "engine/platform/window/sdl_window.h"
#include "engine/platform/window/window.h"
#include "engine/render/camera.h"
#include "engine/render/gl/gl_offscreen.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/graphics.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_effect.h"
#include "engine/render/primitives.h"
#include "engine/scene/object.h"
#include "support/temp_dir.h"
#include "window/xvfb_server.h"

namespace {

using namespace engine;

// The sides differ, so swapped axes would show, and both are even, so the halves used below are
// exact.
constexpr int kWidth = 120, kHeight = 200;

struct Rgb {
  int r, g, b;
};

// Pixels are four bytes each, row after row from the top: in a 120-pixel-wide image, (5, 1) starts
// at byte (120 + 5) * 4 = 500. Alpha is dropped. The coordinates are not checked and must lie
// inside the image.
Rgb at(const RgbaImage& image, int x, int y) {
  const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 4;
  return {image.pixels[i], image.pixels[i + 1], image.pixels[i + 2]};
}

// Where the pixels matching `pick` are: their count and mean position (rows from the top).
struct Blob {
  int count = 0;
  Vec2 centre{0, 0};
};
// Adds up the coordinates of the matching pixels and divides by their number. Without a match the
// division is skipped and the centre stays at (0, 0), which looks like the top left corner, so
// check the count before trusting the position.
template <class Pick>
Blob find(const RgbaImage& image, Pick pick) {
  Blob b;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      if (pick(at(image, x, y))) {
        ++b.count;
        b.centre += Vec2(static_cast<float>(x), static_cast<float>(y));
      }
  if (b.count) b.centre /= static_cast<float>(b.count);
  return b;
}

// The red limit is well below 255 so that faces darkened by shading still count, while the low
// green and blue limits shut out the other colours.
bool reddish(Rgb c) { return c.r > 100 && c.g < 40 && c.b < 40; }

// One display server is shared by the whole suite, while each test gets its own window, world and
// off-screen target. The window owns the context that the other two need, so it is created first
// and released last.
class WindowTest : public ::testing::Test {
 protected:
  // Runs before any window is opened, so that SDL finds the private display. If the server did not
  // start, DISPLAY is left alone and each test skips itself in SetUp().
  static void SetUpTestSuite() {
    xvfb_ = new testing_support::XvfbServer();
    // Copied into a string because the pointer from getenv may no longer be valid after setenv.
    if (const char* d = std::getenv("DISPLAY")) previousDisplay_ = d;
    if (xvfb_->ok()) setenv("DISPLAY", xvfb_->display().c_str(), 1);
  }
  static void TearDownTestSuite() {
    // A variable that was not set before is removed rather than left pointing at a display that is
    // about to end.
    if (previousDisplay_) setenv("DISPLAY", previousDisplay_->c_str(), 1);
    else unsetenv("DISPLAY");
    delete xvfb_;
    xvfb_ = nullptr;
  }

  void SetUp() override {
    // Skipping returns from SetUp() at once, leaving window, world and target empty. TearDown()
    // still runs and copes, since resetting an empty holder does nothing.
    if (!xvfb_->ok()) GTEST_SKIP() << "no virtual display for the renderer tests: " << xvfb_->error();
    WindowSettings s;
    s.width = kWidth;
    s.height = kHeight;
    s.hidden = true;
    s.resizable = false;
    // Frames need not wait for a display refresh.
    s.vsync = false;
    std::string error;
    window_ = SdlWindow::open(s, error);
    ASSERT_TRUE(window_) << error;
    WorldConfig config;
    config.dataDir = dir_.path();
    world_ = std::make_unique<World>(config);
    window_->attach(*world_);
    // Read after attaching, so the target has the size the world itself works with.
    const Screen& screen = world_->service<Screen>();
    target_.emplace(screen.width(), screen.height());
    // Stays bound for the whole test, so drawing and readback both use it. Pixels of a hidden
    // window's own framebuffer are not guaranteed to hold what was drawn.
    target_->bind();
  }
  void TearDown() override {
    world_.reset();  // its renderer's objects first, while the context lives
    // The target's OpenGL objects need the context too, so they go before the window.
    target_.reset();
    window_.reset();
  }

  // The opaque black background matches none of the colour filters used here. The returned
  // reference lets a test change the camera before the first draw.
  Camera& camera(Vec3 position, bool orthographic = false) {
    Object* o = world_->createObject("Main Camera");
    o->tag = "MainCamera";
    o->transform.localPosition = position;
    auto* c = o->addComponent<Camera>();
    c->orthographic = orthographic;
    c->orthographicSize = 3;
    c->backgroundColor = {0, 0, 0, 1};
    return *c;
  }
  Object* cube(Vec3 position, Color color) {
    Object* o = world_->createObject("Cube");
    o->transform.localPosition = position;
    o->addComponent<MeshFilter>()->mesh = makeCube();
    // Each cube has a material of its own, so colouring one leaves the others as they are.
    auto m = std::make_shared<Material>();
    m->color = color;
    o->addComponent<MeshRenderer>()->setMaterial(m);
    return o;
  }
  // Every call also moves the world on by one sixtieth of a second. The pixels come from whichever
  // framebuffer is bound, which SetUp() made the off-screen target.
  RgbaImage draw() {
    world_->frame(1.0f / 60.0f);
    return readFramebuffer(target_->width(), target_->height());
  }
  // Valid only while a world is attached to the window, which gives it this kind of backend. The
  // figures in lastFrame() describe the latest frame, so read them before drawing again.
  const GlRenderer& renderer() const {
    return *dynamic_cast<GlRenderer*>(world_->service<Graphics>().backend());
  }

  inline static testing_support::XvfbServer* xvfb_ = nullptr;
  inline static std::optional<std::string> previousDisplay_;
  testing_support::TempDir dir_;
  std::unique_ptr<SdlWindow> window_;
  std::unique_ptr<World> world_;
  std::optional<GlOffscreenTarget> target_;
};

TEST_F(WindowTest, ReadbackGivesTheTopRowFirst) {
  // Draws with plain OpenGL calls, without the world, so only the readback is tested. glClear
  // respects the scissor box, which lets two clears paint two halves.
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, kHeight / 2, kWidth, kHeight / 2);  // OpenGL counts rows from the bottom
  glClearColor(1, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glScissor(0, 0, kWidth, kHeight / 2);
  glClearColor(0, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  // Scissoring is context state; left on, it would restrict whatever is drawn next.
  glDisable(GL_SCISSOR_TEST);
  const RgbaImage image = readFramebuffer(kWidth, kHeight);
  // Row 0 must be the red upper half although OpenGL stores the bottom row first, so the readback
  // has to turn the rows over.
  EXPECT_EQ(at(image, 5, 0).r, 255);
  EXPECT_EQ(at(image, 5, kHeight - 1).b, 255);
  EXPECT_EQ(image.pixels[3], 255);  // opaque
}

TEST_F(WindowTest, AFaceTurnedToTheCameraShowsItsMaterialColourOverTheBackground) {
  Camera& cam = camera({0, 0, -5});
  cam.backgroundColor = {0.2f, 0.4f, 0.6f, 1};
  cube({0, 0, 0}, {0.8f, 0.25f, 0.1f, 1});
  const RgbaImage image = draw();
  const Rgb corner = at(image, 0, 0), centre = at(image, kWidth / 2, kHeight / 2);
  // Expected values are the colour times 255: 0.2 gives 51 for the background, and 0.8 gives 204
  // for the cube. The cube gets a wider tolerance because its colour passes through lighting,
  // which must leave a face turned to the camera at practically full strength.
  EXPECT_NEAR(corner.r, 51, 1);
  EXPECT_NEAR(corner.g, 102, 1);
  EXPECT_NEAR(corner.b, 153, 1);
  EXPECT_NEAR(centre.r, 204, 3);
  EXPECT_NEAR(centre.g, 64, 3);
  EXPECT_NEAR(centre.b, 26, 3);
}

// The engine is left-handed with y up: +x shows on the right, +y on top,
// through either kind of projection.
TEST_F(WindowTest, PlacesObjectsOnTheSideTheirPositionSays) {
  struct Case {
    bool orthographic;
    Vec3 position;
    bool right, top;
  };
  for (const Case c : {Case{false, {1.2f, -1.5f, 0}, true, false}, Case{false, {-1.2f, 1.5f, 0}, false, true},
                       Case{true, {-1.2f, -1.5f, 0}, false, false}, Case{true, {1.2f, 1.5f, 0}, true, true}}) {
    SCOPED_TRACE(testing::Message() << (c.orthographic ? "orthographic" : "perspective") << " at "
                                    << c.position.x << "," << c.position.y);
    // A fresh world per case, so the previous camera and cube cannot appear in the picture. It
    // must be attached again, while the window and the bound target carry on.
    world_ = std::make_unique<World>(WorldConfig{DRAWGUARD_ASSET_DIR, dir_.path(), 0});
    window_->attach(*world_);
    camera({0, 0, -6}, c.orthographic);
    Object* o = cube(c.position, {1, 0, 0, 1});
    // Smaller cubes stay clear of the middle lines, so the mean position clearly belongs to one
    // side.
    o->transform.localScale = Vec3(0.5f);
    const Blob red = find(draw(), reddish);
    ASSERT_GT(red.count, 20);
    // Each comparison must equal the flag, so a wrong side fails in both directions. Top means a
    // smaller y because image rows count downwards.
    EXPECT_EQ(red.centre.x > kWidth / 2.0f, c.right);
    EXPECT_EQ(red.centre.y < kHeight / 2.0f, c.top);
  }
}

TEST_F(WindowTest, InactiveObjectsAndDisabledRenderersAreNotDrawn) {
  camera({0, 0, -5});
  // Two separate ways to hide: the first object is inactive as a whole, the second stays active
  // with only its renderer switched off.
  cube({-1, 0, 0}, {1, 0, 0, 1})->setActive(false);
  cube({1, 0, 0}, {1, 0, 0, 1})->getComponent<MeshRenderer>()->setEnabled(false);
  EXPECT_EQ(find(draw(), reddish).count, 0);
}

TEST_F(WindowTest, AMeshIsUploadedWhenFirstSeenAndAgainOnlyWhenItChanges) {
  camera({0, 0, -6});
  Object* o = cube({-1, 0, 0}, {1, 0, 0, 1});
  const Blob before = find(draw(), reddish);
  // The expected uploads are 1 for the new mesh, 0 for the unchanged second frame and 1 after the
  // edit.
  EXPECT_EQ(renderer().lastFrame().uploads, 1);
  draw();
  EXPECT_EQ(renderer().lastFrame().uploads, 0);

  Mesh& mesh = *o->getComponent<MeshFilter>()->mesh;
  // The edit is made on a copy, and setVertices() hands it back, which is what the renderer has to
  // notice. The object's transform stays put, so only freshly sent vertices can move the picture
  // to the right.
  std::vector<Vec3> moved = mesh.vertices();
  for (Vec3& v : moved) v.x += 2;
  mesh.setVertices(moved);
  const Blob after = find(draw(), reddish);
  EXPECT_EQ(renderer().lastFrame().uploads, 1);
  EXPECT_GT(after.centre.x, before.centre.x + 20) << "the changed mesh was drawn from its old copy";
}

// A mesh grown at its end between frames (as the drawn stroke's tube is) has
// only its new end sent; every frame must show what the whole mesh sent
// afresh shows.
TEST_F(WindowTest, AMeshGrownAtItsEndIsDrawnAsTheWholeMeshSentAfresh) {
  camera({0, 0, -8});
  // Both objects stand in the same place and only one is active per picture, so the two pictures
  // can be compared directly.
  Object* growing = cube({0, 0, 0}, {1, 0, 0, 1});
  Object* whole = cube({0, 0, 0}, {1, 0, 0, 1});
  auto grown = std::make_shared<Mesh>();
  growing->getComponent<MeshFilter>()->mesh = grown;
  const std::shared_ptr<Mesh> unit = makeCube();
  for (int k = 0; k < 7; ++k) {  // past two doublings of the buffers' room
    std::vector<Vec3> moved = unit->vertices();
    // Shrinks the cube to 0.6 and places copies from x = -2.4 to 2.4 in steps of 0.8, raising
    // every second one by 0.3. For k = 3 the offset is (0, 0.3).
    for (Vec3& v : moved) v = v * 0.6f + Vec3(-2.4f + 0.8f * static_cast<float>(k), 0.3f * static_cast<float>(k % 2), 0);
    // Both sizes must be read before appending, since they mark where the new part begins.
    const int first = grown->vertexCount();
    const size_t firstIndex = grown->triangles().size();
    std::vector<int> indices = unit->triangles();
    // The cube's indices count from 0, so they are shifted past the vertices already present;
    // otherwise the new triangles would join points of the first cube.
    for (int& i : indices) i += first;
    grown->appendVertices(moved);
    grown->appendTriangles(indices);
    // Recomputes normals from the given vertex and index onwards, leaving those of the earlier
    // cubes as they were.
    grown->recalculateNormalsOfEnd(first, firstIndex);
    growing->setActive(true);
    whole->setActive(false);
    const RgbaImage picture = draw();

    whole->getComponent<MeshFilter>()->mesh = std::make_shared<Mesh>(*grown);  // new to the renderer
    growing->setActive(false);
    whole->setActive(true);
    const RgbaImage expected = draw();
    // Two empty pictures would also be equal, so something red must be visible before the
    // comparison means anything.
    ASSERT_GT(find(expected, reddish).count, 0);
    // Compared byte for byte: both pictures come from the same geometry, camera and renderer, so
    // no tolerance is needed.
    EXPECT_EQ(picture.pixels, expected.pixels) << "after cube " << k;
  }
}

TEST_F(WindowTest, DrawsLinesAndPlayingParticles) {
  camera({0, 0, -6});
  Object* lineObject = world_->createObject("Line");
  auto* line = lineObject->addComponent<LineRenderer>();
  line->color = {0, 1, 0, 1};
  line->startWidth = line->endWidth = 0.3f;
  // The line lies below the middle and the particles start above it, so position as well as colour
  // tells them apart.
  line->setPositions({{-2, -1.5f, 0}, {2, -1.5f, 0}});
  Object* sparks = world_->createObject("Sparks");
  sparks->transform.localPosition = {0, 1, 0};
  auto* effect = sparks->addComponent<ParticleEffect>();
  effect->color = {0, 0, 1, 1};
  effect->rate = 30;

  // Twenty frames are a third of a second, which gives the effect time to emit before the picture
  // is read.
  for (int i = 0; i < 20; ++i) world_->frame(1.0f / 60.0f);
  const RgbaImage image = readFramebuffer(kWidth, kHeight);
  const Blob green = find(image, [](Rgb c) { return c.g > 200 && c.r < 30 && c.b < 30; });
  const Blob blue = find(image, [](Rgb c) { return c.b > 100 && c.r < 30 && c.g < 30; });
  EXPECT_GT(green.count, 50);
  EXPECT_GT(green.centre.y, kHeight / 2.0f);
  EXPECT_GT(blue.count, 5);
  EXPECT_LT(blue.centre.y, kHeight / 2.0f);
  EXPECT_GT(renderer().lastFrame().particles, 0);

  effect->stop();
  // Stopping must clear the particles already in flight by the very next frame, not just end the
  // emission.
  const RgbaImage stopped = draw();
  EXPECT_EQ(find(stopped, [](Rgb c) { return c.b > 100 && c.r < 30 && c.g < 30; }).count, 0);
}

TEST_F(WindowTest, ThePumpHandsFocusCloseAndInputToTheWorld) {
  Window& state = world_->service<Window>();
  // Both callbacks append to one string, so the final comparison checks their order as well as
  // their number.
  std::string heard;
  state.onFocusLost([&] { heard += "lost "; });
  state.onFocusGained([&] { heard += "gained "; });
  auto push = [&](Uint8 windowEvent) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    // The event carries this window's own ID. SDL copies it into its queue, so the local variable
    // may go out of scope after the push.
    e.window.windowID = SDL_GetWindowID(window_->handle());
    e.window.event = windowEvent;
    SDL_PushEvent(&e);
  };
  SDL_Event click{};
  click.type = SDL_MOUSEBUTTONDOWN;
  click.button.windowID = SDL_GetWindowID(window_->handle());
  click.button.button = SDL_BUTTON_LEFT;
  click.button.x = 30;
  click.button.y = 50;
  SDL_PushEvent(&click);
  push(SDL_WINDOWEVENT_FOCUS_LOST);
  push(SDL_WINDOWEVENT_FOCUS_GAINED);
  // One call handles all three queued events and returns true because none of them asks to close.
  EXPECT_TRUE(window_->pumpEvents());
  EXPECT_EQ(heard, "lost gained ");
  // The click becomes a touch that can be read once the world has run a frame.
  world_->frame(1.0f / 60.0f);
  ASSERT_EQ(world_->service<Input>().touchCount(), 1);
  // Window events measure y from the top, the world from the bottom: 50 becomes 200 - 50 = 150.
  EXPECT_EQ(world_->service<Input>().getTouch(0).position, Vec2(30, kHeight - 50));

  push(SDL_WINDOWEVENT_CLOSE);
  // A close request is reported twice: the pump returns false, and the world's window state
  // remembers it.
  EXPECT_FALSE(window_->pumpEvents());
  EXPECT_TRUE(state.closeRequested());
}

}  // namespace
