#pragma once
// The settings panel: music, sound and vibration toggles, each a button
// whose image shows the On or Off sprite, and a close button. Handlers are
// bound by the scene data.
#include "engine/assets/fields.h"
#include "engine/scene/component.h"
#include "engine/ui/sprite.h"

class SettingUI : public engine::Component {
 public:
  engine::Sprite On, Off;
  engine::Ref<engine::Object> musicButton, soundButton, vibrateButton;

  void fields(engine::Fields& f) override {
    f("On", On)("Off", Off)("musicButton", musicButton)("soundButton", soundButton)("vibrateButton", vibrateButton);
  }

  // Each time the panel is shown the three images follow the stored settings.
  void onEnable() override;

  void ButtonClose();
  // Each flips its setting (1 = on) and its image; music also applies it to the player at once.
  void MusicButton();
  void SoundButton();
  void VibrateButton();

 private:
  void show(engine::Object* button, int setting);
};
