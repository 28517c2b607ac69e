// Anchored interface layout: the rectangle rule, canvas scaling to real
// screens, nesting, scale, moving onto screen points, and the safe area.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/platform/screen.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen_metrics.h"
#include "support/temp_dir.h"

namespace {

using namespace engine;

// Positions and sizes come out of float products and square roots, so they are compared within a
// tolerance in pixels. EXPECT rather than ASSERT lets one run report all the sides that are off.
void expectRect(const PixelRect& got, PixelRect want, float tolerance = 1e-3f) {
  EXPECT_NEAR(got.x, want.x, tolerance);
  EXPECT_NEAR(got.y, want.y, tolerance);
  EXPECT_NEAR(got.width, want.width, tolerance);
  EXPECT_NEAR(got.height, want.height, tolerance);
}

class UiLayoutTest : public ::testing::Test {
 protected:
  testing_support::TempDir dir;
  World world{{.dataDir = dir.path()}};

  // The screen size set here fixes the canvas scale against the 720 x 1280 reference: 540 x 960
  // gives 0.75. Call it once per test, as the size belongs to the world and not to the canvas.
  Object* canvasObject(int width, int height) {
    world.service<Screen>().setSize(width, height);
    Object* o = world.createObject("Canvas");
    o->addComponent<Canvas>();
    return o;
  }
  // The size comes before the position, and the pivot is last. The defaults suit a centred or
  // stretched element. It returns the RectTransform, so nesting under it goes through object().
  RectTransform* element(Object* parent, const char* name, Vec2 anchorMin, Vec2 anchorMax, Vec2 sizeDelta,
                         Vec2 anchoredPosition = {0, 0}, Vec2 pivot = {0.5f, 0.5f}) {
    Object* o = world.createObject(name, parent);
    auto* rt = o->addComponent<RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->sizeDelta = sizeDelta;
    rt->anchoredPosition = anchoredPosition;
    rt->pivot = pivot;
    return rt;
  }
};

// The sizeDelta and anchoredPosition are in reference pixels and get multiplied by scale, while
// want is in screen pixels.
struct PlaceCase {
  const char* what;
  Vec2 anchorMin, anchorMax, sizeDelta, anchoredPosition, pivot;
  float scale;
  PixelRect want;
};

// Size is the anchor span of the parent plus sizeDelta times scale, and the pivot lands on the
// anchor point plus the scaled position. For the top-right case the anchor point is (500, 1000),
// the position moves it to (490, 980), and taking off 100 x 50 for the corner pivot gives (390,
// 930).
TEST_F(UiLayoutTest, PlacesRectanglesByAnchorsSizePositionAndPivot) {
  // Parent: 100,200 sized 400 x 800.
  const PlaceCase cases[] = {
      {"stretch fills the parent", {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}, 1, {100, 200, 400, 800}},
      {"stretch with a 20 px margin", {0, 0}, {1, 1}, {-40, -40}, {0, 0}, {0.5f, 0.5f}, 1, {120, 220, 360, 760}},
      {"margins are reference pixels", {0, 0}, {1, 1}, {-40, -40}, {0, 0}, {0.5f, 0.5f}, 2, {140, 240, 320, 720}},
      {"centred box", {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0}, {0.5f, 0.5f}, 1, {250, 575, 100, 50}},
      {"top-right corner, pivot at the corner, inset",
       {1, 1}, {1, 1}, {100, 50}, {-10, -20}, {1, 1}, 1, {390, 930, 100, 50}},
      {"bottom-left corner, pivot bottom-left", {0, 0}, {0, 0}, {100, 50}, {10, 20}, {0, 0}, 1, {110, 220, 100, 50}},
      {"pivot moves the box around the anchor point",
       {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0}, {0, 1}, 1, {300, 550, 100, 50}},
      {"top strip: stretched across, fixed height",
       {0, 1}, {1, 1}, {0, 100}, {0, 0}, {0.5f, 1}, 1, {100, 900, 400, 100}},
      {"position offset doubles with the scale", {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 10}, {30, -40}, {0.5f, 0.5f}, 2,
       {350, 510, 20, 20}},
  };
  Object* o = world.createObject("Box");
  auto* rt = o->addComponent<RectTransform>();
  // One RectTransform serves all the cases, so each pass must set every field the cases vary, or a
  // value from the previous case would leak in.
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(c.what);
    rt->anchorMin = c.anchorMin;
    rt->anchorMax = c.anchorMax;
    rt->sizeDelta = c.sizeDelta;
    rt->anchoredPosition = c.anchoredPosition;
    rt->pivot = c.pivot;
    // The parent's rectangle and scale are handed in directly, so the rule is tested without a
    // canvas or a parent object.
    UiPlacement p = rt->place({{100, 200, 400, 800}, {c.scale, c.scale}});
    expectRect(p.rect, c.want);
    EXPECT_FLOAT_EQ(p.scale.x, c.scale);
  }
}

// The width ratio applies at match 0, the height ratio at match 1, and their geometric mean at
// 0.5. For 1080 x 2340 these are 1.5, 1.828 and about 1.656. At 540 x 960 both ratios are 0.75, so
// match makes no difference there.
TEST_F(UiLayoutTest, CanvasScalesTheReferenceScreenToTheRealOne) {
  struct Case {
    int width, height;
    float match;
    float want;
  } cases[] = {
      {720, 1280, 0.5f, 1.0f},
      {540, 960, 0.5f, 0.75f},
      {1080, 2340, 0.5f, std::sqrt(1.5f * 1.828125f)},  // geometric mean of 1.5 and 2340/1280
      {1080, 2340, 0.0f, 1.5f},
      {1080, 2340, 1.0f, 1.828125f},
  };
  Object* o = canvasObject(720, 1280);
  auto* canvas = o->getComponent<Canvas>();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " match " + std::to_string(c.match));
    // The canvas already exists here, so its scale has to follow later changes of the screen size.
    world.service<Screen>().setSize(c.width, c.height);
    canvas->matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas->scaleFactor(), c.want, 1e-4f);
    // The canvas rectangle is in real pixels and covers the whole screen whatever match says. Only
    // the scale changes.
    expectRect(canvas->screenRect(), {0, 0, static_cast<float>(c.width), static_cast<float>(c.height)});
  }
}

TEST_F(UiLayoutTest, ReferenceLayoutOnASmallScreenIsAUniformShrink) {
  // At 540 x 960 the reference screen shrinks by exactly 0.75 on both axes,
  // so a box 100 px from the top-left corner lands where 0.75 of it would.
  Object* canvas = canvasObject(540, 960);
  auto* box = element(canvas, "Box", {0, 1}, {0, 1}, {200, 80}, {100, -100}, {0, 1});
  // The anchor is the top-left corner (0, 960). The scaled offset moves the pivot to (75, 885),
  // and the box hangs 60 px down from there, so its bottom is at 825.
  expectRect(box->screenRect(), {75, 960 - 75 - 60, 150, 60});
}

TEST_F(UiLayoutTest, NestedElementsOnATallScreen) {
  Object* canvas = canvasObject(1080, 2340);
  const float s = std::sqrt(1.5f * 1.828125f);
  // A panel filling the screen but a top strip of 10 %, with a 20 px margin.
  auto* panel = element(canvas, "Panel", {0, 0}, {1, 0.9f}, {-40, -40});
  // The anchor part is a share of the real screen, 0.9 of 2340 = 2106, and is not scaled. Only the
  // margins are: -40 takes 20 reference pixels off each side, times s.
  const PixelRect panelRect{20 * s, 20 * s, 1080 - 40 * s, 2340 * 0.9f - 40 * s};
  expectRect(panel->screenRect(), panelRect);
  // A 100 x 50 box in the panel's top-right corner.
  auto* corner = element(&panel->object(), "Corner", {1, 1}, {1, 1}, {100, 50}, {0, 0}, {1, 1});
  expectRect(corner->screenRect(), {panelRect.xMax() - 100 * s, panelRect.yMax() - 50 * s, 100 * s, 50 * s});
  // An object without a RectTransform passes its parent's rectangle on.
  Object* group = world.createObject("Group", &panel->object());
  auto* inGroup = element(group, "Fill", {0, 0}, {1, 1}, {0, 0});
  expectRect(inGroup->screenRect(), panelRect);
}

TEST_F(UiLayoutTest, LocalScaleScalesAboutThePivotAndCarriesToChildren) {
  Object* canvas = canvasObject(720, 1280);
  auto* box = element(canvas, "Box", {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100});
  box->transform().localScale = {2, 0.5f, 1};
  // The box's centre (360, 640) stays put while the size becomes 400 x 50, so the left edge is 360
  // - 200 = 160 and the bottom 640 - 25 = 615.
  expectRect(box->screenRect(), {160, 615, 400, 50});
  // The child inherits the uneven scale in both its offset and its size: 10 reference pixels
  // become 20 across and 5 up.
  auto* child = element(&box->object(), "Child", {0, 0}, {0, 0}, {10, 10}, {10, 10}, {0, 0});
  expectRect(child->screenRect(), {160 + 20, 615 + 5, 20, 5});
}

// Setting a screen position has to undo all that lies between the element and the screen: the
// canvas scale, the panel's margins, offset and 1.5 scale, and the coin's own anchors. The odd
// values make sure that none of these steps can be skipped unnoticed.
TEST_F(UiLayoutTest, AnElementMovesOntoAScreenPoint) {
  Object* canvas = canvasObject(1080, 2340);
  auto* panel = element(canvas, "Panel", {0, 0}, {1, 1}, {-100, -300}, {30, 40});
  panel->transform().localScale = {1.5f, 1.5f, 1};
  auto* coin = element(&panel->object(), "Coin", {0.2f, 0.7f}, {0.2f, 0.7f}, {40, 40}, {5, 5}, {0.25f, 0.75f});
  auto* target = element(canvas, "Counter", {1, 1}, {1, 1}, {200, 60}, {-120, -80});

  // The target hangs under another parent, so screen pixels are the one space the two elements
  // share.
  const Vec2 goal = target->screenPosition();
  coin->setScreenPosition(goal);
  const Vec2 now = coin->screenPosition();
  EXPECT_NEAR(now.x, goal.x, 1e-2f);
  EXPECT_NEAR(now.y, goal.y, 1e-2f);
}

TEST_F(UiLayoutTest, SafeAreaHelpersAndComponent) {
  Object* canvas = canvasObject(1080, 2340);
  Screen& screen = world.service<Screen>();
  screen.setSafeArea({0, 60, 1080, 2180});  // 60 px at the bottom, 100 px notch at the top
  // The safe area ends at 60 + 2180 = 2240, which leaves 100 px above it. The helpers return
  // shares of the screen height, not pixels.
  EXPECT_NEAR(safeAreaTopInset(world), 100.0f / 2340.0f, 1e-6f);
  AnchorBox box = safeAreaAnchors(world);
  EXPECT_NEAR(box.min.y, 60.0f / 2340.0f, 1e-6f);
  EXPECT_NEAR(box.max.y, 2240.0f / 2340.0f, 1e-6f);

  // The anchors, size and offset are set to something the safe area is not, so the check passes
  // only if SafeArea replaces them all. No frame runs in between, so the result must already hold
  // when the rectangle is read.
  auto* panel = element(canvas, "Safe", {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 10}, {3, 3});
  panel->object().addComponent<SafeArea>();
  expectRect(panel->screenRect(), {0, 60, 1080, 2180}, 1e-2f);

  screen.setDpi(480);
  // A dp is one pixel at 160 dpi, so 480 / 160 = 3.
  EXPECT_FLOAT_EQ(pixelsPerDp(world), 3.0f);
}

}  // namespace
