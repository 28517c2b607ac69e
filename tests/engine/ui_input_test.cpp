// The pointer side of the interface: which element is on top, the "pointer
// over the interface" answer the stroke input relies on, button clicks, and
// buttons bound to component methods by scene files.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/component_registry.h"
#include "engine/input/input.h"
#include "engine/platform/screen.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/button_actions.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "support/temp_dir.h"

namespace {

using namespace engine;

// A screen handler for scene-bound buttons.
class ClickLog : public Component {
 public:
  std::vector<std::string> calls;
  void Close() { calls.push_back("Close"); }
  void Pick(int id) { calls.push_back("Pick " + std::to_string(id)); }
  void Say(const std::string& s) { calls.push_back("Say " + s); }
};

}  // namespace

DRAWGUARD_COMPONENT(ClickLog)
DRAWGUARD_UI_METHOD(ClickLog, Close)
DRAWGUARD_UI_METHOD(ClickLog, Pick)
DRAWGUARD_UI_METHOD(ClickLog, Say)

namespace {

// All frames in these tests advance the world by this same step, so a result never depends on how
// fast the machine runs.
constexpr float kFrame = 1.0f / 60.0f;

// Each test gets its own folder, world and canvas. The member order matters: world takes its path
// from dir, so dir must be built first and, being destroyed in reverse order, outlives the world.
// The input reference points into the world and is valid as long as the world is.
class UiInputTest : public ::testing::Test {
 protected:
  testing_support::TempDir dir;
  // Assets and stored data share the one temporary folder, so a scene written with
  // dir.write("scenes/Game.json", ...) is what loadSceneNow("Game") finds.
  World world{{.assetRoot = dir.path(), .dataDir = dir.path()}};
  Input& input = world.service<Input>();
  // The scene-file tests destroy this object first. After that, box() without a parent and
  // button() can't be used, since both would hang their element under it.
  Object* canvas = nullptr;

  void SetUp() override {
    canvas = world.createObject("Canvas");
    canvas->addComponent<Canvas>();  // 720 x 1280 screen: one reference pixel is one pixel
  }

  // A box with its bottom-left corner at (x, y) on the screen.
  Object* box(const char* name, float x, float y, float w, float h, Object* parent = nullptr) {
    Object* o = world.createObject(name, parent ? parent : canvas);
    auto* rt = o->addComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->pivot = {0, 0};
    rt->sizeDelta = {w, h};
    // Anchors at (0, 0) make anchoredPosition count from the parent's bottom-left corner, so the
    // parent's own corner is subtracted: x = 130 in a parent at x = 100 gives 30. A parent passed
    // here must have a RectTransform, or the lookup is dereferenced as null.
    const PixelRect parentRect = parent ? parent->getComponent<RectTransform>()->screenRect() : PixelRect{};
    rt->anchoredPosition = {x - parentRect.x, y - parentRect.y};
    return o;
  }
  // The listener keeps the raw clicks pointer, so the counter must live as long as the button can
  // be clicked. The tests use locals that outlast their last tap.
  Button* button(const char* name, float x, float y, float w, float h, int* clicks) {
    Object* o = box(name, x, y, w, h);
    o->addComponent<Image>();
    auto* b = o->addComponent<Button>();
    b->addListener([clicks] { ++*clicks; });
    return b;
  }
  // The frame between press and release lets the interface take note of the press before the
  // release arrives. Two different points model a finger that slides off what it pressed.
  void tap(Vec2 down, Vec2 up) {
    input.pointerDown(down);
    world.frame(kFrame);
    input.pointerUp(up);
    world.frame(kFrame);
  }
  void tap(Vec2 at) { tap(at, at); }
};

TEST_F(UiInputTest, TopmostElementAndPointerOverInterface) {
  Object* back = box("Back", 0, 0, 400, 400);
  back->addComponent<Image>();
  Object* front = box("Front", 100, 100, 100, 100);
  front->addComponent<Image>();
  Object* label = box("Label", 500, 500, 100, 100);
  auto* text = label->addComponent<Text>();
  text->text = "hint";
  auto& ui = world.service<UiSystem>();

  EXPECT_EQ(ui.raycast({150, 150}), front);  // later siblings draw on top
  EXPECT_EQ(ui.raycast({50, 50}), back);
  EXPECT_EQ(ui.raycast({550, 550}), nullptr);  // texts let the pointer through by default
  EXPECT_TRUE(input.isPointerOverInterface({50, 50}));
  EXPECT_FALSE(input.isPointerOverInterface({550, 550}));
  EXPECT_FALSE(input.isPointerOverInterface({700, 1200}));

  // A text catches the pointer only once it opts in, and the same point that was free above now
  // counts as over the interface.
  text->raycastTarget = true;
  EXPECT_TRUE(input.isPointerOverInterface({550, 550}));

  // Disabling the Image alone is enough to let the pointer fall through to Back, although the
  // Front object stays active.
  front->getComponent<Image>()->setEnabled(false);
  EXPECT_EQ(ui.raycast({150, 150}), back);
  back->getComponent<Image>()->raycastTarget = false;
  EXPECT_FALSE(input.isPointerOverInterface({50, 50}));

  // The target flag is switched back on first, so the inactive canvas is the sole reason left for
  // the next answer to be false.
  back->getComponent<Image>()->raycastTarget = true;
  canvas->setActive(false);
  EXPECT_FALSE(input.isPointerOverInterface({50, 50}));
}

// Sort order decides between canvases, not creation order. Overlay is created later but has 5
// against 10, so Under wins at first. Once the first canvas drops to 0, the same point hits Over.
TEST_F(UiInputTest, HigherSortOrderCanvasIsOnTop) {
  Object* under = box("Under", 0, 0, 200, 200);
  under->addComponent<Image>();
  Object* overlayCanvas = world.createObject("Overlay");
  overlayCanvas->addComponent<Canvas>()->sortOrder = 5;
  canvas->getComponent<Canvas>()->sortOrder = 10;
  Object* over = world.createObject("Over", overlayCanvas);
  over->addComponent<Image>();  // no RectTransform: fills the screen
  EXPECT_EQ(world.service<UiSystem>().raycast({50, 50}), under);
  canvas->getComponent<Canvas>()->sortOrder = 0;
  EXPECT_EQ(world.service<UiSystem>().raycast({50, 50}), over);
}

TEST_F(UiInputTest, ClickNeedsPressAndReleaseOnTheSameInteractableButton) {
  int a = 0, b = 0;
  Button* first = button("A", 0, 0, 100, 100, &a);
  button("B", 200, 0, 100, 100, &b);

  tap({50, 50});
  EXPECT_EQ(a, 1);
  // Neither slide counts for either button: a stays at 1 from the first tap and b stays at 0.
  tap({50, 50}, {250, 50});  // pressed on A, released on B
  tap({250, 50}, {50, 50});
  tap({50, 50}, {500, 500});  // released off every button
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);

  // Press and release within one frame is still a click.
  input.pointerDown({50, 50});
  input.pointerUp({50, 50});
  world.frame(kFrame);
  EXPECT_EQ(a, 2);

  first->interactable = false;
  tap({50, 50});
  EXPECT_EQ(a, 2);
  // A direct click() on a non-interactable button reports false. Its listener must not run either,
  // which the last check of a, still 2, also covers.
  EXPECT_FALSE(first->click());
  first->interactable = true;

  // Pressed, then made non-interactable before the release.
  input.pointerDown({50, 50});
  world.frame(kFrame);
  EXPECT_TRUE(first->pressed());
  // The press was accepted while the button was interactable, so this shows that the state at the
  // time of release also counts.
  first->interactable = false;
  input.pointerUp({50, 50});
  world.frame(kFrame);
  EXPECT_EQ(a, 2);
}

// A press goes to the topmost element under the pointer and from there up through its parents
// until a button is found. It never drops to an element that merely lies underneath.
TEST_F(UiInputTest, PressesBubbleFromChildrenAndAreBlockedByWhatLiesOnTop) {
  int clicks = 0;
  Button* b = button("Buy", 0, 0, 200, 100, &clicks);
  Object* icon = box("Icon", 10, 10, 50, 50, &b->object());
  icon->addComponent<Image>();
  tap({20, 20});  // on the icon: goes to the button above it
  EXPECT_EQ(clicks, 1);

  // The popup covers the whole screen and is created last, so it is on top. It has an Image but no
  // button on itself or its parent, so it swallows the tap. The point (150, 50) lies on Buy but
  // off the icon, which spans 10 to 60.
  Object* popup = box("Popup", 0, 0, 720, 1280);
  popup->addComponent<Image>();
  tap({150, 50});
  EXPECT_EQ(clicks, 1);
  popup->setActive(false);
  tap({150, 50});
  EXPECT_EQ(clicks, 2);
}

TEST_F(UiInputTest, ListenersRunInOrderAndCanBeRemoved) {
  Object* o = box("Button", 0, 0, 100, 100);
  auto* b = o->addComponent<Button>();  // no image: the button's own rectangle catches the pointer
  std::vector<int> order;
  b->addListener([&] { order.push_back(1); });
  // The value returned by addListener is the handle for removing exactly this listener. The first
  // tap adds 1, 2, 3 and the second, with this one gone, adds 1, 3.
  auto second = b->addListener([&] { order.push_back(2); });
  b->addListener([&] { order.push_back(3); });
  tap({10, 10});
  b->removeListener(second);
  tap({10, 10});
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 1, 3}));
  b->removeAllListeners();
  EXPECT_EQ(b->listenerCount(), 0u);
}

TEST_F(UiInputTest, SceneFileBindsButtonsToRegisteredMethods) {
  // The scene brings its own "Canvas". With the fixture's one gone, a lookup by that name and a
  // tap can reach only the loaded objects.
  world.destroyImmediate(canvas);
  dir.write("scenes/Game.json", R"({"objects": [
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Screen", "components": [{"type": "ClickLog"}]},
      {"name": "Close", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [100, 100]},
        {"type": "Image", "color": [1, 1, 1, 0.5]},
        {"type": "Button", "onClick": [
          {"target": {"ref": "Canvas/Screen"}, "component": "ClickLog", "method": "Close"},
          {"target": {"ref": "Canvas/Screen"}, "component": "ClickLog", "method": "Pick", "argument": 7},
          {"target": {"ref": "Canvas/Screen"}, "component": "ClickLog", "method": "Say", "argument": "hi"}]}]}]}]})");
  // The newest asset error is printed on failure. The test must stop here, because the lookup
  // below would dereference a null object.
  ASSERT_TRUE(world.loadSceneNow("Game")) << (world.assetErrors().empty() ? "" : world.assetErrors().back());
  tap({50, 50});
  auto* log = world.find("Canvas/Screen")->getComponent<ClickLog>();
  // One click runs the bindings in file order, and the JSON arguments arrive as the types the
  // methods take: the number 7 for Pick(int), the string "hi" for Say.
  EXPECT_EQ(log->calls, (std::vector<std::string>{"Close", "Pick 7", "Say hi"}));

  // A copy's bindings point at the copy's own objects.
  Object* copy = world.instantiate(*world.find("Canvas"));
  // The original and its copy have their buttons at the same place. Switching the original off
  // leaves the copy's button alone under the tap.
  world.find("Canvas")->setActive(false);
  world.frame(kFrame);
  tap({50, 50});
  EXPECT_EQ(copy->find("Screen")->getComponent<ClickLog>()->calls.size(), 3u);
  // The original's log keeps its three entries from the first tap, so the copy's click did not go
  // to the original's screen.
  EXPECT_EQ(log->calls.size(), 3u);
}

TEST_F(UiInputTest, BadBindingsAreFaultsOfTheFile) {
  // The bindings are wrong in one way each: an unknown method, a missing argument for Pick, an
  // argument for Close, which takes none, a target without a ClickLog, and an unknown key. The
  // second field is the place in the file that the error must name.
  struct Case {
    const char* binding;
    const char* where;
  } cases[] = {
      {R"({"target": {"ref": "Canvas/Screen"}, "component": "ClickLog", "method": "Nope"})", "/onClick/0/method"},
      {R"({"target": {"ref": "Canvas/Screen"}, "component": "ClickLog", "method": "Pick"})", "/onClick/0/argument"},
      {R"({"target": {"ref": "Canvas/Screen"}, "component": "ClickLog", "method": "Close", "argument": 1})",
       "/onClick/0/argument"},
      {R"({"target": {"ref": "Canvas/Button"}, "component": "ClickLog", "method": "Close"})", "/onClick/0/target"},
      {R"({"target": {"ref": "Canvas/Screen"}, "component": "ClickLog", "method": "Close", "extra": 1})",
       "/onClick/0/extra"},
  };
  // The fixture's canvas must go, or the closing check that no "Canvas" exists would find it
  // instead of judging the failed load.
  world.destroyImmediate(canvas);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.binding);
    // The binding is spliced in as the sole entry of onClick, which is why the expected places
    // have index 0. The same file is overwritten for each case.
    dir.write("scenes/Bad.json", std::string(R"({"objects": [{"name": "Canvas", "children": [
      {"name": "Screen", "components": [{"type": "ClickLog"}]},
      {"name": "Button", "components": [{"type": "Button", "onClick": [)") +
                                     c.binding + "]}]}]}]}");
    // Errors pile up in the world across the cases, so growth is measured from here. Otherwise an
    // error from an earlier case could pass for the one expected now.
    const size_t before = world.assetErrors().size();
    EXPECT_FALSE(world.loadSceneNow("Bad"));
    ASSERT_GT(world.assetErrors().size(), before);
    EXPECT_NE(world.assetErrors().back().find(c.where), std::string::npos) << world.assetErrors().back();
    // A scene that fails to load must leave none of its objects behind, even those that were
    // sound.
    EXPECT_EQ(world.find("Canvas"), nullptr);
  }
}

}  // namespace
