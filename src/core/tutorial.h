#pragma once
// The first-stroke hints: the tutorial hand, which goes away at the first
// press, and the layout that keeps the hint label and the hand clear of what
// the player must see.
#include <optional>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/scene/component.h"
#include "engine/ui/rect_transform.h"

class Tutorial : public engine::Component {
 public:
  engine::Ref<engine::Object> hand;
  void fields(engine::Fields& f) override { f("hand", hand); }
  void onFrame() override;
};

// Screen rectangles (pixels, origin bottom-left) of the current level's
// character and of each of its hazards, as the main camera shows them now.
struct LevelContent {
  std::optional<engine::PixelRect> character;
  std::vector<engine::PixelRect> hazards;
  std::vector<engine::PixelRect> all() const;
};
LevelContent levelContentOnScreen(engine::World& world);

// Places the hint label and the tutorial hand, every frame, in the free space
// between the menu's top row and the level's content (the character and the
// hazards): above the content when it has room there, else in the highest
// gap between content and the bottom row that holds them. The hand sweeps
// along a suggested stroke below the label, again and again.
class HintLayout : public engine::Component {
 public:
  engine::Ref<engine::RectTransform> hint;  // the one hint label
  engine::Ref<engine::RectTransform> hand;  // the tutorial hand; its pivot is the fingertip
  std::vector<engine::Ref<engine::RectTransform>> topRow, bottomRow;  // interface the hints stay between
  float strokeSeconds = 1.4f;  // one sweep of the hand
  float restSeconds = 0.5f;    // the pause before the next

  void fields(engine::Fields& f) override {
    f("hint", hint)("hand", hand)("topRow", topRow)("bottomRow", bottomRow)("strokeSeconds", strokeSeconds)
     ("restSeconds", restSeconds);
  }
  void onStart() override { layOut(); }
  void onFrame() override { layOut(); }

  // Where the fingertip is along the suggested stroke at `phase` (0 start, 1 end)
  // as a fraction of the free band: x across the screen, y from the band's bottom.
  static engine::Vec2 strokePoint(float phase);

 private:
  void layOut();
  double sweepStart_ = -1;
  // The level's content on the screen: measured when a hint shows, again
  // whenever the camera, the screen, the level or the character changes, and
  // else at this pace. When the hints show, before the release, the hazards
  // have not started; measuring walks every drawn part of the level and the
  // character, and was most of the hint's cost.
  static constexpr double kMeasureEvery = 0.1;  // s of game time
  struct Measured {
    std::optional<engine::Camera::Projection> seenBy;
    // What the content was of (references: a new one may take a freed one's address).
    engine::Ref<engine::Component> level, character;
    double at = -1;                       // game time; -1: nothing measured
    std::vector<engine::PixelRect> rects;  // highest first
  };
  const std::vector<engine::PixelRect>& contentNow();
  Measured measured_;
};
