/*
 * Turns button clicks into changes of the settings kept by UserData and mirrors them in the button
 * images. Each toggle reads its setting, stores the opposite and reads it back to choose the
 * sprite, so the image shows what UserData holds rather than what was requested.
 */
#include "ui/setting_ui.h"

#include "core/user_data.h"
#include "engine/scene/object.h"
#include "engine/ui/button_actions.h"
#include "engine/ui/image.h"
#include "ui/bg_music.h"

DRAWGUARD_COMPONENT(SettingUI)
DRAWGUARD_UI_METHOD(SettingUI, ButtonClose)
DRAWGUARD_UI_METHOD(SettingUI, MusicButton)
DRAWGUARD_UI_METHOD(SettingUI, SoundButton)
DRAWGUARD_UI_METHOD(SettingUI, VibrateButton)

namespace {
// A value other than 1 counts as off: 1 gives 0, while 0 or a stray 2 gives 1.
int flipped(int setting) { return setting == 1 ? 0 : 1; }
}  // namespace

void SettingUI::show(engine::Object* button, int setting) {
  if (!button) return;
  if (auto* image = button->getComponent<engine::Image>()) image->sprite = setting == 1 ? On : Off;
}

void SettingUI::onEnable() {
  UserData* user = UserData::Instance();
  if (!user) return;
  show(musicButton.get(), user->isMusic());
  show(soundButton.get(), user->isSound());
  show(vibrateButton.get(), user->isVibrate());
}

void SettingUI::ButtonClose() { object().setActive(false); }

void SettingUI::MusicButton() {
  UserData* user = UserData::Instance();
  if (!user) return;
  user->setIsMusic(flipped(user->isMusic()));
  show(musicButton.get(), user->isMusic());
  // The new value is already stored here, so without a live BgMusic the choice is still kept.
  if (BgMusic* music = BgMusic::instance.get()) music->BgMusicToggle();
}

void SettingUI::SoundButton() {
  UserData* user = UserData::Instance();
  if (!user) return;
  user->setIsSound(flipped(user->isSound()));
  show(soundButton.get(), user->isSound());
}

void SettingUI::VibrateButton() {
  UserData* user = UserData::Instance();
  if (!user) return;
  user->setIsVibrate(flipped(user->isVibrate()));
  show(vibrateButton.get(), user->isVibrate());
}
