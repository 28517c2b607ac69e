/*
 * Playing a clip means holding its name in playing_. An unknown name leaves the running clip
 * alone, and playing the same clip again still raises the count.
 */
#include "engine/render/clip_player.h"

#include <algorithm>

#include "engine/assets/fields.h"
#include "engine/scene/world.h"

namespace engine {

bool ClipPlayer::play(std::string_view clip) {
  if (std::find(clips.begin(), clips.end(), clip) == clips.end()) {
    world().log().warning("ClipPlayer on '" + object().name + "': no clip '" + std::string(clip) + "'");
    return false;
  }
  playing_ = clip;
  ++playCount_;
  return true;
}

void ClipPlayer::onEnable() {
  if (playAutomatically && !clips.empty()) play(clips.front());
}

void ClipPlayer::fields(Fields& f) { f("clips", clips)("playAutomatically", playAutomatically); }

DRAWGUARD_COMPONENT(ClipPlayer)

}  // namespace engine
