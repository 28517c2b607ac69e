#pragma once
// The world's sound: clips by asset path, the backend that plays them, and
// a record of everything started, so tests can tell what sounded.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/scene/world.h"

namespace engine {

struct AudioPlay {
  std::string clip;  // the clip's name ("Win")
  std::string path;  // its asset path ("audio/Win")
  bool oneShot = false;
  float volume = 1;
};

class Audio : public Service {
 public:
  explicit Audio(World& world);

  // The same clip for the same path for the whole run; looks for
  // <asset root>/<path> with .ogg, .wav or .mp3, or as written.
  const AudioClip& clip(const std::string& path);

  // Null puts the silent backend back. Set it before anything plays: voices
  // of the previous backend are forgotten.
  void setBackend(std::unique_ptr<AudioBackend> backend);
  AudioBackend& backend() { return *backend_; }

  // Starts a voice and records the play (unless it is silent, as a muted source's is).
  VoiceId start(const std::string& clipPath, float volume, bool loop, bool audible = true);
  void stop(VoiceId voice) { backend_->stop(voice); }
  bool isPlaying(VoiceId voice) const { return backend_->isPlaying(voice); }
  void playOneShot(const std::string& clipPath, float volume = 1);

  // Every audible play since the start (or the last clearPlays), in order.
  const std::vector<AudioPlay>& plays() const { return plays_; }
  void clearPlays() { plays_.clear(); }

 private:
  World& world_;
  std::unique_ptr<AudioBackend> backend_;
  std::map<std::string, AudioClip> clips_;
  std::vector<AudioPlay> plays_;
};

}  // namespace engine
