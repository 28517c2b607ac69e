#pragma once
// What actually makes sound. The Audio service hands it clips to start and
// asks after them by voice id; the null backend keeps voices as playing until
// stopped and makes no sound, which is all tests and headless runs need.
#include <set>

#include "engine/audio/audio_clip.h"

namespace engine {

using VoiceId = int;

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // A voice that plays until it ends (or forever with loop) or is stopped.
  virtual VoiceId start(const AudioClip& clip, float volume, bool loop) = 0;
  virtual void stop(VoiceId voice) = 0;
  virtual bool isPlaying(VoiceId voice) const = 0;
  // Fire and forget: overlaps whatever else plays and cannot be stopped.
  virtual void playOnce(const AudioClip& clip, float volume) = 0;
};

class NullAudioBackend : public AudioBackend {
 public:
  VoiceId start(const AudioClip&, float, bool) override {
    voices_.insert(next_);
    return next_++;
  }
  void stop(VoiceId voice) override { voices_.erase(voice); }
  bool isPlaying(VoiceId voice) const override { return voices_.count(voice) > 0; }
  void playOnce(const AudioClip&, float) override {}

 private:
  std::set<VoiceId> voices_;
  VoiceId next_ = 1;
};

}  // namespace engine
