#include "core/tutorial.h"

#include <algorithm>
#include <cmath>

#include "core/stage_controller.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/screen_rect_of.h"
#include "hazards/player_controller.h"

DRAWGUARD_COMPONENT(Tutorial)
DRAWGUARD_COMPONENT(HintLayout)

void Tutorial::onFrame() {
  if (hand && world().service<engine::Input>().mouseButtonDown(0)) hand->setActive(false);
}

std::vector<engine::PixelRect> LevelContent::all() const {
  std::vector<engine::PixelRect> out = hazards;
  if (character) out.push_back(*character);
  return out;
}

LevelContent levelContentOnScreen(engine::World& world) {
  LevelContent content;
  const engine::Camera* camera = engine::Camera::main(world);
  if (!camera) return content;
  if (const PlayerController* player = world.findFirstActive<PlayerController>())
    content.character = engine::screenRectOf(player->object(), *camera);
  if (const StageController* stage = StageController::Instance())
    if (const Level* level = stage->currentLevel.get())
      if (const engine::Object* hazards = level->Obstacles.get())
        for (const engine::Object* h : hazards->children())
          if (h->activeInHierarchy())
            if (auto r = engine::screenRectOf(*h, *camera)) content.hazards.push_back(*r);
  return content;
}

engine::Vec2 HintLayout::strokePoint(float phase) {
  const float t = std::clamp(phase, 0.0f, 1.0f);
  // A gentle arc from left to right, like a roof drawn over the character.
  return {0.25f + 0.5f * t, std::sin(t * 3.14159265f)};
}

namespace {

struct Band {
  float bottom, top;  // pixels, origin bottom-left
  float height() const { return top - bottom; }
};

// Where `r` lies, in the anchored position of an object with anchors 0,0 under `parent`.
void placeAt(engine::RectTransform& r, engine::Vec2 pivotPixel) {
  const engine::Object* parent = r.object().parent();
  const engine::UiPlacement p = parent ? engine::uiPlacementOf(*parent) : engine::UiPlacement{};
  r.anchorMin = r.anchorMax = {0, 0};
  r.anchoredPosition = {(pivotPixel.x - p.rect.x) / p.scale.x, (pivotPixel.y - p.rect.y) / p.scale.y};
}

}  // namespace

const std::vector<engine::PixelRect>& HintLayout::contentNow() {
  const engine::Camera* camera = engine::Camera::main(world());
  std::optional<engine::Camera::Projection> seenBy;
  if (camera) seenBy = camera->projection();
  const StageController* stage = StageController::Instance();
  engine::Component* level = stage ? stage->currentLevel.get() : nullptr;
  engine::Component* character = world().findFirstActive<PlayerController>();
  const double now = world().clock().time;
  Measured& m = measured_;
  if (m.at >= 0 && now - m.at < kMeasureEvery - 1e-9 && m.seenBy == seenBy && m.level.get() == level &&
      m.character.get() == character)
    return m.rects;
  m = {seenBy, level, character, now, levelContentOnScreen(world()).all()};
  std::sort(m.rects.begin(), m.rects.end(), [](const auto& a, const auto& b) { return a.yMax() > b.yMax(); });
  return m.rects;
}

void HintLayout::layOut() {
  // Only what shows is placed: while the player plays, neither does, and the
  // level's content is not measured every frame for nothing.
  auto shown = [](const engine::Ref<engine::RectTransform>& r) {
    engine::RectTransform* t = r.get();
    return t && t->object().activeInHierarchy() ? t : nullptr;
  };
  engine::RectTransform* label = shown(hint);
  engine::RectTransform* finger = shown(hand);
  if (!label && !finger) {
    measured_.at = -1;  // measured afresh when a hint shows again
    return;
  }
  auto& screen = world().service<engine::Screen>();
  const float w = static_cast<float>(screen.width()), h = static_cast<float>(screen.height());
  const float scale = engine::uiPlacementOf(label ? label->object() : finger->object()).scale.y;
  const float margin = 14 * scale;

  float top = h, bottom = 0;
  for (const auto& ref : topRow)
    if (const engine::RectTransform* r = ref.get(); r && r->object().activeInHierarchy())
      top = std::min(top, engine::uiPlacementOf(r->object()).rect.y);
  for (const auto& ref : bottomRow)
    if (const engine::RectTransform* r = ref.get(); r && r->object().activeInHierarchy())
      bottom = std::max(bottom, engine::uiPlacementOf(r->object()).rect.yMax());

  const float labelHeight = label ? label->sizeDelta.y * scale : 0;
  const float handHeight = finger ? finger->sizeDelta.y * scale : 0;
  const float needed = labelHeight + handHeight + 3 * margin;

  // The free bands between the top and bottom rows: the vertical gaps the content leaves.
  std::vector<Band> bands;
  float ceiling = top;
  for (const engine::PixelRect& r : contentNow()) {
    if (r.yMax() < ceiling) bands.push_back({std::max(r.yMax(), bottom), ceiling});
    ceiling = std::min(ceiling, r.y);
  }
  if (ceiling > bottom) bands.push_back({bottom, ceiling});
  Band chosen{bottom, top};
  bool found = false;
  for (const Band& b : bands)  // highest first
    if (b.height() >= needed) {
      chosen = b;
      found = true;
      break;
    }
  if (!found)
    for (const Band& b : bands)
      if (!found || b.height() > chosen.height()) chosen = b, found = true;

  // The label at the top of the band, the hand's sweep below it.
  float y = chosen.top - margin;
  if (label) {
    // Centred across the screen, its top at y.
    placeAt(*label, {w * 0.5f + label->sizeDelta.x * scale * (label->pivot.x - 0.5f),
                     y - labelHeight * (1 - label->pivot.y)});
    y -= labelHeight + margin;
  }
  if (!finger) return;
  const double now = world().clock().time;
  if (sweepStart_ < 0) sweepStart_ = now;
  const double cycle = strokeSeconds + restSeconds;
  const float phase = static_cast<float>(std::fmod(now - sweepStart_, cycle) / strokeSeconds);
  const engine::Vec2 at = strokePoint(phase);
  // The fingertip's rows: the hand hangs below it by its pivot.
  const float tipTop = y - handHeight * (1 - finger->pivot.y);
  const float tipLowest = chosen.bottom + margin + handHeight * finger->pivot.y;
  const float rise = std::clamp(tipTop - tipLowest, 0.0f, handHeight * 0.5f);
  placeAt(*finger, {w * at.x, tipTop - rise * (1 - at.y)});
}
