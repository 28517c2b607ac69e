/*
 * Starts sounds only when the stored switches allow it: "isSound" gates effects, "isMusic" gates
 * music, and a switch that was never stored counts as on.
 */
#include "ui/audio_manager.h"

#include "sdk/base/stored_settings.h"

DRAWGUARD_COMPONENT(AudioManager)

void AudioManager::playSfx(const std::string& audioClip) {
  if (audioClip.empty() || storedSettings(*this).getInt("isSound", 1) != 1) return;
  if (engine::AudioSource* source = audioSource.get()) source->playOneShot(audioClip);
}

void AudioManager::playMusic(engine::AudioSource* source) {
  if (source && storedSettings(*this).getInt("isMusic", 1) == 1) source->play();
}
