#pragma once
// The game controller: owns the state of the attempt, places the camera by
// the screen's aspect, runs the survival timer and the win and loss paths.
#include "core/attempt_control.h"
#include "core/face_states.h"
#include "core/game_state.h"
#include "core/singleton.h"
#include "engine/assets/fields.h"
#include "engine/render/camera.h"
#include "engine/time/routine.h"
#include "engine/ui/rect_transform.h"

class GameMaster : public Singleton<GameMaster>, public IAttemptControl {
 public:
  GameState gameState = GameState::MENU;
  float timer = 0;  // seconds spent in ACTION this attempt
  engine::Ref<engine::RectTransform> bgbanner;  // the panel behind the banner ad
  bool isWin = false;
  engine::Ref<engine::Camera> cam1, cam2;

  void fields(engine::Fields& f) override {
    f("bgbanner", bgbanner)("cam1", cam1)("cam2", cam2);
  }

  // Replaces the duplicate check: logs the screen ratio and places cam1.
  void onCreate() override;
  void onStart() override;
  void onFrame() override { CheckWin(); }

  void CheckWin();
  void ActiveStart();
  void ActiveWin();
  // Everything a loss does, and the one place it is recorded: `cause` is what
  // the character reports ("attack", "tilt", "fall", "trigger").
  void ActiveLose(const char* cause = "none");

  // IAttemptControl: the character, the stroke, the hazards and the screens
  // ask and report here.
  bool drawing() const override { return gameState == GameState::DRAW; }
  bool inAction() const override { return gameState == GameState::ACTION; }
  bool won() const override { return gameState == GameState::COMPLETE && isWin; }
  float actionSeconds() const override { return timer; }
  void strokeStarted() override { ActiveStart(); }
  void strokeReleased() override { gameState = GameState::ACTION; }
  void characterLost(const char* cause) override { ActiveLose(cause); }
  void countLoss() override { setLoseCount(loseCount() + 1); }
  void skipToNextLevel() override { WathAdsNextLevel(); }
  void ShowbannerAndroidOnTop();
  void ShowBanneriOSOnTop();
  void InitAds() { ShowbannerAndroidOnTop(); }
  engine::Routine ShowBanner();
  // The menu's next-stage offer: moves on to the next level as a win would
  // (level counter and shown number), without the win's coins, and loads it.
  // A fixed name, spelled as outside users spell it: docs/fixed-names.md.
  void WathAdsNextLevel();

  int loseCount() const;  // "loseCount", 0
  void setLoseCount(int value);
  int isShowRating() const;  // "isShowRating", 0 here (the menu reads it with 1)
  void setIsShowRating(int value);

  // The four settings made on the banner panel, kept for the interface layer.
  struct BannerLayout {
    engine::Vec2 anchorMin{0, 0}, anchorMax{1, 1}, sizeDelta{0, 0}, anchoredPosition{0, 0};
  };
  const BannerLayout& bannerLayout() const { return banner_; }

 private:
  void applyBannerLayout();
  BannerLayout banner_;
};
