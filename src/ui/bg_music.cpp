#include "ui/bg_music.h"

#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "sdk/base/stored_settings.h"

DRAWGUARD_COMPONENT(BgMusic)

void BgMusic::onCreate() {
  // Only active players count: with music off the kept one is inactive, so
  // the newcomer becomes the player.
  if (world().countActive<BgMusic>() > 1) {
    world().destroy(&object());
    return;
  }
  instance = this;
  world().keepOnLoad(&object());
}

void BgMusic::BgMusicToggle() { object().setActive(storedSettings(*this).getInt("isMusic", 1) == 1); }
