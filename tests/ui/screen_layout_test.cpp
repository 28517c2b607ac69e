// The Game scene's screens laid out on small, reference and tall screens:
// every element on the screen, labels on one line where they are meant to
// be, no two buttons on top of each other, and the drawing area left free
// for the stroke while the menu and the in-game screen are up.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "engine/platform/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_tree.h"
#include "tests/ui/game_scene_world.h"
#include "core/game_master.h"
#include "ui/win_ui.h"

namespace {

struct Size {
  int width, height;
};
const Size kSizes[] = {{540, 960}, {720, 1280}, {1080, 2340}, {1536, 2048}};

bool within(const engine::Object& o, const engine::Object& root) {
  for (const engine::Object* p = &o; p; p = p->parent())
    if (p == &root) return true;
  return false;
}

class ScreenLayout : public GameSceneWorld {
 protected:
  engine::Object* tutorial_ = nullptr;  // the tutorial overlay of the current attempt

  // Shows one screen alone and checks what it draws.
  void checkScreen(engine::Object& screen, Size s) {
    SCOPED_TRACE(screen.name);
    for (engine::Object* o : {ui().MenuUi.get(), ui().GameUi.get(), ui().WinUi.get(), ui().SettingUi.get(),
                              ui().LoseUi.get(), ui().ShopUi.get(), giftPanel(), tutorial_})
      if (o != &screen) o->setActive(false);
    screen.setActive(true);
    const float w = static_cast<float>(s.width), h = static_cast<float>(s.height);
    std::vector<engine::PixelRect> buttons;
    for (const engine::UiNode& node : engine::uiNodes(world)) {
      if (!within(*node.object, screen)) continue;
      const engine::PixelRect& r = node.placement.rect;
      const bool draws = node.object->getComponent<engine::Image>() || node.object->getComponent<engine::Text>();
      if (draws) {
        EXPECT_GE(r.x, -1) << node.object->name;
        EXPECT_GE(r.y, -1) << node.object->name;
        EXPECT_LE(r.xMax(), w + 1) << node.object->name;
        EXPECT_LE(r.yMax(), h + 1) << node.object->name;
      }
      if (auto* text = node.object->getComponent<engine::Text>(); text && !text->text.empty()) {
        engine::ImageRef picture = text->rasterize(node.placement.scale.y, r.width);
        ASSERT_TRUE(picture) << node.object->name;
        EXPECT_LE(picture->height, r.height * 1.1f + 2) << "'" << text->text << "' does not fit " << node.object->name;
      }
      if (auto* b = node.object->getComponent<engine::Button>(); b && b->raycastTarget) {
        for (const engine::PixelRect& other : buttons) {
          const bool apart = r.xMax() <= other.x || other.xMax() <= r.x || r.yMax() <= other.y || other.yMax() <= r.y;
          EXPECT_TRUE(apart) << node.object->name << " overlaps another button";
        }
        buttons.push_back(r);
      }
    }
  }
  engine::Object* giftPanel() { return ui().WinUi->getComponent<WinUI>()->giftPanel.get(); }
};

TEST_F(ScreenLayout, EveryScreenFitsSmallReferenceAndTallScreens) {
  for (Size s : kSizes) {
    SCOPED_TRACE(fmt::format("{}x{}", s.width, s.height));
    // The widest numbers the labels show in plain form.
    settings().setInt("LevelTextUi", 9999);
    settings().setInt("coin", 99999);
    world.service<engine::Screen>().setSize(s.width, s.height);
    // The overlay of the first attempt of the process.
    TutorialUI::isShow = true;
    startAttempt();
    tutorial_ = &world.findFirstActive<TutorialUI>()->object();
    for (engine::Object* screen :
         {ui().MenuUi.get(), ui().GameUi.get(), ui().SettingUi.get(), ui().LoseUi.get(), ui().ShopUi.get(), tutorial_})
      checkScreen(*screen, s);
    // The win screen and gift panel with every element they may show.
    ui().WinUi->setActive(true);
    checkScreen(*ui().WinUi, s);
    giftPanel()->setActive(true);
    for (const char* part : {"Panel/BtnContinue", "Panel/Full"}) giftPanel()->find(part)->setActive(true);
    checkScreen(*giftPanel(), s);
  }
}

TEST_F(ScreenLayout, TheDrawingAreaStaysFreeOfTheInterface) {
  for (Size s : kSizes) {
    SCOPED_TRACE(fmt::format("{}x{}", s.width, s.height));
    world.service<engine::Screen>().setSize(s.width, s.height);
    startAttempt();
    auto& uiSystem = world.service<engine::UiSystem>();
    auto freeBand = [&](const char* what) {
      // The band where strokes are drawn: 25 % to 80 % down the screen.
      for (float fy = 0.25f; fy <= 0.8f; fy += 0.05f)
        for (float fx = 0.05f; fx <= 0.95f; fx += 0.05f) {
          const engine::Vec2 p{fx * s.width, (1 - fy) * s.height};
          engine::Object* hit = uiSystem.raycast(p);
          EXPECT_EQ(hit, nullptr) << what << ": " << (hit ? hit->name : "") << " at " << fx << ", " << fy;
        }
    };
    freeBand("menu");
    GameMaster::Instance()->ActiveStart();
    frame();
    freeBand("in game");
  }
}

}  // namespace
