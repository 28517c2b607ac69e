#pragma once
// Plays one clip (by asset path, "audio/Win") on its object, plus any number
// of overlapping one-shots. With playOnAwake it starts each time it is
// enabled, so activating its object starts it again; disabling stops it.
// A muted source plays silently: it is playing, but nothing is heard or
// recorded. Volume and mute changes apply from the next play.
#include <string>

#include "engine/audio/audio_backend.h"
#include "engine/scene/component.h"

namespace engine {

class AudioSource : public Component {
 public:
  std::string clip;
  float volume = 1;
  bool loop = false;
  bool playOnAwake = true;
  bool mute = false;

  // Restarts the clip; does nothing without one.
  void play();
  void stop();
  bool isPlaying() const;
  // Plays `clipPath` once over whatever plays, at volume x this source's volume;
  // the source's own clip is unchanged.
  void playOneShot(const std::string& clipPath, float volumeScale = 1);

  void onEnable() override;
  void onDisable() override { stop(); }
  void onDestroy() override { stop(); }
  void fields(Fields& f) override;

 private:
  VoiceId voice_ = 0;
};

}  // namespace engine
