#pragma once
// Real sound through SDL2_mixer. Clips are decoded from their files on
// first play and kept; every voice (a source's clip, looping music included)
// and every one-shot takes a free mixing channel, and more channels are made
// when all are busy. A clip whose file is missing or unreadable is logged
// once and then behaves as on the silent backend: its voices play (silently)
// until stopped, so game logic runs the same with or without sound files.
//
// One backend at a time per process: the mixer's device is process-wide.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"

struct Mix_Chunk;

namespace engine {

class Log;

class SdlMixerBackend : public AudioBackend {
 public:
  // Opens the default audio device; null (with the reason in `error`) when
  // there is none, as on a machine without sound or in CI. `log` (may be
  // null) hears of clips that cannot be played; it must outlive the backend.
  static std::unique_ptr<SdlMixerBackend> open(std::string& error, Log* log = nullptr);
  ~SdlMixerBackend() override;
  SdlMixerBackend(const SdlMixerBackend&) = delete;
  SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

  VoiceId start(const AudioClip& clip, float volume, bool loop) override;
  void stop(VoiceId voice) override;
  bool isPlaying(VoiceId voice) const override;
  void playOnce(const AudioClip& clip, float volume) override;

  // Scales every voice, already playing ones included; mute silences all.
  void setMasterVolume(float volume);
  float masterVolume() const { return master_; }
  void setMuted(bool muted);
  bool muted() const { return muted_; }

  int channelCount() const { return static_cast<int>(channels_.size()); }

 private:
  struct Channel {
    VoiceId voice = 0;  // 0: a one-shot or nothing
    float volume = 1;   // as asked for, before the master volume
  };
  SdlMixerBackend(Log* log, int channels);
  Mix_Chunk* chunk(const AudioClip& clip);
  int freeChannel();
  int play(Mix_Chunk* chunk, float volume, bool loop, VoiceId voice);
  int mixVolume(float volume) const;

  Log* log_;
  std::map<std::string, Mix_Chunk*> chunks_;  // by file; null for one that would not load
  std::set<std::string> reported_;
  std::vector<Channel> channels_;
  std::set<VoiceId> silent_;
  VoiceId next_ = 1;
  float master_ = 1;
  bool muted_ = false;
};

}  // namespace engine
