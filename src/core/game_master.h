#pragma once
// The game controller: owns the state of the attempt, places the camera by
// the screen's aspect, runs the survival timer and the win and loss paths.
#include "core/face_states.h"
#include "core/game_state.h"
#include "core/singleton.h"
#include "engine/assets/fields.h"
#include "engine/render/camera.h"
#include "engine/time/routine.h"
#include "engine/ui/rect_transform.h"

class GameMaster : public Singleton<GameMaster> {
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
  void ActiveLose();
  void ShowbannerAndroidOnTop();
  void ShowBanneriOSOnTop();
  void InitAds() { ShowbannerAndroidOnTop(); }
  engine::Routine ShowBanner();
  // The menu's next-stage offer: moves on to the next level as a win would
  // (level counter and shown number), without the win's coins, and loads it.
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
