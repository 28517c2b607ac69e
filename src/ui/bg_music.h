#pragma once
// The background-music player: one object that survives scene loads and is
// active exactly while the music setting is on.
#include "engine/assets/fields.h"
#include "engine/scene/component.h"

class BgMusic : public engine::Component {
 public:
  inline static engine::Ref<BgMusic> instance;

  void onCreate() override;
  void onStart() override { BgMusicToggle(); }
  // Shows the player's object when "isMusic" is 1, hides it otherwise;
  // hiding stops the music, showing starts it again.
  void BgMusicToggle();
};
