// The win screen's payment and its timings, the coin counters, the coin-fly
// effect and the gift panel's progress over consecutive visits.
#include <gtest/gtest.h>

#include "core/player_data.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "sdk/base/game_res.h"
#include "tests/ui/game_scene_world.h"
#include "ui/audio_manager.h"
#include "ui/coin_ui.h"
#include "ui/gift_ui.h"
#include "ui/money_fx.h"
#include "ui/win_ui.h"

namespace {

using vexra::sdk::GameRes;

// Suffixed amounts are cut down, not rounded: 999999 gives 999K rather than 1000K, and 1999999999
// gives 1B. Below 100000 the digits are printed in full, and so are negative amounts however
// large, as -2000000 shows.
TEST(CoinText, AbbreviatesFromAHundredThousand) {
  const std::pair<long, const char*> cases[] = {
      {99999, "99999"}, {100000, "100K"}, {999999, "999K"},  {1000000, "1M"},
      {1999999999, "1B"}, {0, "0"},       {-5, "-5"},        {-2000000, "-2000000"},
  };
  for (auto [money, text] : cases) EXPECT_EQ(CoinUI::ConvertMoneyToString(money), text) << money;
}

class WinReward : public GameSceneWorld {
 protected:
  // Shows the win screen as the win sequence does; returns the time it opened.
  double openWinScreen() {
    // Activating the object is the whole trigger. No frame runs before the time is taken, so
    // whatever is stored by the time this returns was stored during activation, and every later
    // moment in a test counts from this value.
    ui().WinUi->setActive(true);
    return now();
  }
  // Looked up through ui() on each call, not cached, because a test may leave the scene and
  // continue in a new one. load() has to come first.
  WinUI& win() { return *ui().WinUi->getComponent<WinUI>(); }
  engine::Text& counter() { return *ui().WinUi->getComponent<CoinUI>()->coinText; }
};

// The settings are written before load() so the scene starts from them: 150 coins plus a reward of
// 100 make 250, and both level values go from 2 to 3. The stored balance changes at once while the
// labels lag behind it.
TEST_F(WinReward, OpeningPaysAdvancesAndRollsTheCountersUpLater) {
  settings().setInt("coin", 150);
  settings().setInt("game_res_level", 2);
  settings().setInt("LevelTextUi", 2);
  load();
  const double open = openWinScreen();
  EXPECT_EQ(GameRes::Level(), 3);
  EXPECT_EQ(settings().getInt("LevelTextUi", 0), 3);
  EXPECT_EQ(settings().getInt("coin", 0), 250);  // stored at once

  // The old balance is still on display at 0.7 s although 250 is already stored.
  runUntil(open + 0.7);
  EXPECT_EQ(counter().text, "150");
  EXPECT_EQ(win().coinPlusText->text, "+100");
  runUntil(open + 1.25);
  // Both bounds are strict, so the roll must be under way at 1.25 s. Parsing works because amounts
  // this small are shown as plain digits.
  const int midway = std::stoi(counter().text);
  EXPECT_GT(midway, 150);
  EXPECT_LT(midway, 250);
  // The reward label has counted down to zero by 1.5 s, a quarter of a second before the balance
  // is complete. The extra frame lets the step that crosses the end time run.
  runUntil(open + 1.5 + kFrame);
  EXPECT_EQ(win().coinPlusText->text, "+0");
  runUntil(open + 1.75 + kFrame);
  EXPECT_EQ(counter().text, "250");
}

TEST_F(WinReward, CoinsFlyOneAfterAnotherToTheCounter) {
  load();
  MoneyFx* fx = nullptr;
  const double open = openWinScreen();
  // Fetched once the screen is open; the assertion ends the test before a null instance could be
  // used.
  fx = MoneyFx::Instance();
  ASSERT_TRUE(fx);
  const auto& coins = fx->object().children();
  ASSERT_EQ(coins.size(), 10u);
  auto at = [](engine::Object* o) { return MoneyFx::positionOf(*o); };
  // Read before any frame has run, so this is where the burst places the last coin, not a point on
  // its flight.
  const engine::Vec3 start = at(coins.back());
  const engine::Vec3 target = MoneyFx::positionOf(*fx->endPos);
  // The burst starts where the reward label's coin is.
  const engine::Vec3 from = MoneyFx::positionOf(*win().moneyFxPos);
  EXPECT_NEAR(start.x, from.x, 0.5f);
  EXPECT_NEAR(start.y, from.y, 0.5f);

  // The last of ten starts at 0.5 + 9 x 0.09 = 1.31 s and lands 0.35 s later.
  runUntil(open + 1.30);
  // Exact equality is right here: a coin that waits for its turn must not have moved at all, while
  // the first one left long before.
  EXPECT_EQ(at(coins.back()).x, start.x);
  EXPECT_EQ(at(coins.back()).y, start.y);
  EXPECT_NE(at(coins.front()).y, start.y);
  runUntil(open + 1.61);
  // With 0.05 s of flight left the last coin must still be visibly short of the counter, which
  // rules out an early landing.
  EXPECT_GT(std::abs(at(coins.back()).y - target.y), 0.5f);
  runUntil(open + 1.66 + kFrame);
  // Checking all ten also proves that the coins which landed earlier stayed at the counter.
  for (engine::Object* coin : coins) {
    EXPECT_NEAR(at(coin).x, target.x, 0.5f);
    EXPECT_NEAR(at(coin).y, target.y, 0.5f);
  }
}

// Each visit adds 20 to the stored percentage, so the fifth reaches 100. Leaving the full bar
// stores 0, which is why the sixth visit shows 20 again and not 120.
TEST_F(WinReward, GiftProgressGrowsByAFifthAndEmptiesAfterAFullBar) {
  load();
  const int expected[] = {20, 40, 60, 80, 100, 20};
  for (int percent : expected) {
    SCOPED_TRACE(percent);
    // This reference turns false once the controller is destroyed, which is how the test notices
    // that the scene was left.
    engine::Ref<UIController> scene = &ui();
    openWinScreen();
    // Declining hides the win screen and opens the gift panel in the same call, so the panel's
    // times count from here.
    win().OnButtonNoThanks();
    EXPECT_FALSE(ui().WinUi->activeSelf());
    GiftUI& gift = *win().giftPanel->getComponent<GiftUI>();
    ASSERT_TRUE(gift.isActiveAndEnabled());
    const double open = now();
    EXPECT_EQ(settings().getInt("giftPercent", -1), percent);  // stored at once

    runUntil(open + 1.0 + kFrame);
    EXPECT_EQ(gift.percentText->text, std::to_string(percent) + "%");
    EXPECT_FLOAT_EQ(gift.fillImage->fillAmount, percent / 100.0f);
    // The second continue button stays hidden at every percentage; the first one and the ad button
    // appear only for a full bar.
    EXPECT_FALSE(gift.continueButtonType2->activeSelf());
    EXPECT_EQ(gift.continueButtonType1->activeSelf(), percent == 100);
    EXPECT_EQ(gift.watchAdButton->activeSelf(), percent == 100);

    if (percent < 100) {
      runUntil(open + 1.95);
      EXPECT_TRUE(scene) << "left before the second wait";
      // Below 100 the panel leaves by itself at 2.0 s. The check at 1.95 s and the two-frame
      // tolerance hold that moment from both sides.
      const double left = timeWhen([&] { return !scene; }, 1);
      EXPECT_NEAR(left - open, 2.0, 2 * kFrame);
    } else {
      // Four seconds is twice the automatic wait, so a scene still alive here is really waiting
      // for the click.
      runUntil(open + 4);
      EXPECT_TRUE(scene) << "a full bar waits for the player";
      gift.OnClickContinue();
      frame();
      EXPECT_FALSE(scene);
      EXPECT_EQ(settings().getInt("giftPercent", -1), 0);
    }
    frame();
  }
}

// MoneyFx on a bare canvas: the scatter-then-collect burst and its two sounds.
class CoinScatter : public ::testing::Test {
 protected:
  // Declared before the world, so the directory outlives the world that uses it.
  testing_support::TempDir dir;
  engine::World world{{.dataDir = dir.path(), .seed = 3}};

  engine::Object* element(const char* name, engine::Object* parent, engine::Vec2 anchor, engine::Vec2 pos) {
    engine::Object* o = world.createObject(name, parent);
    auto* r = o->addComponent<engine::RectTransform>();
    // Both anchors are the same point, so the element keeps its 40 by 40 size whatever the size of
    // its parent.
    r->anchorMin = r->anchorMax = anchor;
    r->sizeDelta = {40, 40};
    r->anchoredPosition = pos;
    return o;
  }
};

TEST_F(CoinScatter, CoinsScatterWithinReachThenGatherAtTheCounter) {
  engine::Object* canvas = world.createObject("Canvas");
  canvas->addComponent<engine::Canvas>();
  engine::Object* audioObject = world.createObject("Audio");
  auto* audio = audioObject->addComponent<AudioManager>();
  audio->audioSource = audioObject->addComponent<engine::AudioSource>();
  audio->sfx_addCoins = "audio/sfx_addCoins";
  audio->sfx_coinMoveRandom = "audio/sfx_coinMoveRandom";
  engine::Object* counter = element("Counter", canvas, {1, 1}, {-100, -60});
  engine::Object* fxObject = element("Fx", canvas, {0.5f, 0.5f}, {0, 0});
  for (int i = 0; i < 4; ++i) element("Coin", fxObject, {0.5f, 0.5f}, {0, 0});
  auto* fx = fxObject->addComponent<MoneyFx>();
  fx->endPos = counter;
  fx->maxDistance = 100;
  world.frame(1.0f / 60);

  const double start = world.clock().time;
  const engine::Vec3 from{200, 300, 0};
  fx->PlayFx2(from);
  // Held by reference, so the same list shows the second sound later. The first is already in it
  // before any frame has run.
  auto& plays = world.service<engine::Audio>().plays();
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(plays[0].path, "audio/sfx_coinMoveRandom");

  // All scattered (the last starts at 0.15 s and takes 0.175 s), each within reach.
  world.advance(0.35);
  for (engine::Object* coin : fxObject->children()) {
    const engine::Vec3 p = MoneyFx::positionOf(*coin);
    // Reach is limited on each axis separately, giving a square: x from 100 to 300 and y from 200
    // to 400, plus half a unit of tolerance.
    EXPECT_LE(std::abs(p.x - from.x), 100.0f + 0.5f);
    EXPECT_LE(std::abs(p.y - from.y), 100.0f + 0.5f);
  }
  // advance() takes a duration, so the current time is subtracted to stop at a fixed moment after
  // the start, here 1.17 s. The collecting sound comes before the last coin lands at 1.675 s.
  world.advance(start + 1.15 + 0.02 - world.clock().time);
  ASSERT_EQ(plays.size(), 2u);
  EXPECT_EQ(plays[1].path, "audio/sfx_addCoins");

  // Collect: 1 s pause and 0.35 s flight after each scatter.
  world.advance(start + 0.15 + 0.175 + 1 + 0.35 + 0.05 - world.clock().time);
  const engine::Vec3 target = MoneyFx::positionOf(*counter);
  for (engine::Object* coin : fxObject->children()) {
    EXPECT_NEAR(MoneyFx::positionOf(*coin).x, target.x, 0.5f);
    EXPECT_NEAR(MoneyFx::positionOf(*coin).y, target.y, 0.5f);
  }

  // A new burst first puts every coin back at rest.
  fx->ResetFx();
  // No frame runs after the reset, so the coins must be back at once, exactly at the position they
  // were created with.
  for (engine::Object* coin : fxObject->children())
    EXPECT_EQ(coin->getComponent<engine::RectTransform>()->anchoredPosition, (engine::Vec2{0, 0}));
}

}  // namespace
