/*
 * Plays a component's clip through the world's Audio service, holding at most one voice, whose id
 * is in voice_ with 0 meaning none. One-shots are not tracked there, so stop() does not end them.
 */
#include "engine/audio/audio_source.h"

#include "engine/assets/fields.h"
#include "engine/audio/audio.h"

namespace engine {

void AudioSource::play() {
  stop();
  if (clip.empty()) return;
  // Volume, loop and mute are passed once, so later changes do not reach a voice already playing.
  voice_ = world().service<Audio>().start(clip, volume, loop, !mute);
}

void AudioSource::stop() {
  if (!voice_) return;
  // A voice implies the service exists; finding rather than making it keeps stop() harmless.
  if (Audio* audio = world().findService<Audio>()) audio->stop(voice_);
  voice_ = 0;
}

bool AudioSource::isPlaying() const {
  Audio* audio = world().findService<Audio>();
  return voice_ && audio && audio->isPlaying(voice_);
}

void AudioSource::playOneShot(const std::string& clipPath, float volumeScale) {
  if (mute || clipPath.empty()) return;
  world().service<Audio>().playOneShot(clipPath, volume * volumeScale);
}

void AudioSource::onEnable() {
  if (playOnAwake) play();
}

void AudioSource::fields(Fields& f) {
  f("clip", clip)("volume", volume)("loop", loop)("playOnAwake", playOnAwake)("mute", mute);
}

DRAWGUARD_COMPONENT(AudioSource)

}  // namespace engine
