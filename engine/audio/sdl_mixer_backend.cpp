/*
 * Maps voice ids and one-shots onto SDL_mixer channels. An index into channels_ is the mixer's own
 * channel number, so the two grow together. start() and playOnce() fetch a cached chunk and play
 * it on an idle channel. Without a chunk or channel, a voice goes into silent_ and counts as
 * playing until stop(), while a one-shot is dropped.
 */
#include "engine/audio/sdl_mixer_backend.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/log/log.h"

namespace engine {

namespace {
constexpr int kInitialChannels = 16;
constexpr int kMaxChannels = 64;
}  // namespace

std::unique_ptr<SdlMixerBackend> SdlMixerBackend::open(std::string& error, Log* log) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("no audio available (") + SDL_GetError() + ")";
    return nullptr;
  }
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    error = std::string("no audio device could be opened (") + Mix_GetError() + ")";
    // No object exists yet whose destructor would undo the init, so it is undone here.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  return std::unique_ptr<SdlMixerBackend>(new SdlMixerBackend(log, Mix_AllocateChannels(kInitialChannels)));
}

SdlMixerBackend::SdlMixerBackend(Log* log, int channels) : log_(log), channels_(static_cast<size_t>(channels)) {}

SdlMixerBackend::~SdlMixerBackend() {
  // Channels are halted first so that none is still reading a chunk when it is freed.
  Mix_HaltChannel(-1);
  for (auto& [file, c] : chunks_)
    if (c) Mix_FreeChunk(c);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlMixerBackend::chunk(const AudioClip& clip) {
  if (clip.file.empty()) {
    if (log_ && reported_.insert(clip.path).second) log_->warning("audio: no sound file for \"" + clip.path + "\"");
    return nullptr;
  }
  const std::string file = clip.file.string();
  if (auto it = chunks_.find(file); it != chunks_.end()) return it->second;
  Mix_Chunk* c = Mix_LoadWAV(file.c_str());
  if (!c && log_) log_->warning("audio: cannot play " + file + " (" + Mix_GetError() + ")");
  // A failed load is stored as null too, so the file is neither read nor logged again.
  chunks_.emplace(file, c);
  return c;
}

int SdlMixerBackend::mixVolume(float volume) const {
  if (muted_) return 0;
  // Clamped after scaling, so the result stays within the mixer's 0 to 128: volume 0.5 under
  // master 0.5 gives 0.25, which becomes 32.
  const float v = std::clamp(volume * master_, 0.0f, 1.0f);
  return static_cast<int>(std::lround(v * MIX_MAX_VOLUME));
}

int SdlMixerBackend::freeChannel() {
  for (size_t i = 0; i < channels_.size(); ++i)
    if (!Mix_Playing(static_cast<int>(i)) && !Mix_Paused(static_cast<int>(i))) return static_cast<int>(i);
  // Growth doubles up to the cap: with 16 busy channels the mixer is asked for 32, and channel 16,
  // the first new one, is returned. With 64 busy the result is -1.
  if (static_cast<int>(channels_.size()) >= kMaxChannels) return -1;
  const int old = static_cast<int>(channels_.size());
  channels_.resize(static_cast<size_t>(Mix_AllocateChannels(std::min(old * 2, kMaxChannels))));
  return static_cast<int>(channels_.size()) > old ? old : -1;
}

int SdlMixerBackend::play(Mix_Chunk* c, float volume, bool loop, VoiceId voice) {
  const int ch = freeChannel();
  if (ch < 0) return -1;
  // The volume goes first, so the first samples already sound at it.
  Mix_Volume(ch, mixVolume(volume));
  if (Mix_PlayChannel(ch, c, loop ? -1 : 0) < 0) return -1;
  // Replaces the record of whatever finished here. Until then a finished voice keeps its entry,
  // and isPlaying() learns from the mixer that it is over.
  channels_[static_cast<size_t>(ch)] = {voice, volume};
  return ch;
}

VoiceId SdlMixerBackend::start(const AudioClip& clip, float volume, bool loop) {
  const VoiceId voice = next_++;
  Mix_Chunk* c = chunk(clip);
  if (!c || play(c, volume, loop, voice) < 0) silent_.insert(voice);
  return voice;
}

void SdlMixerBackend::stop(VoiceId voice) {
  silent_.erase(voice);
  for (size_t i = 0; i < channels_.size(); ++i) {
    if (channels_[i].voice != voice) continue;
    Mix_HaltChannel(static_cast<int>(i));
    channels_[i].voice = 0;
  }
}

bool SdlMixerBackend::isPlaying(VoiceId voice) const {
  if (voice <= 0) return false;
  if (silent_.count(voice)) return true;
  for (size_t i = 0; i < channels_.size(); ++i)
    if (channels_[i].voice == voice) return Mix_Playing(static_cast<int>(i)) != 0;
  return false;
}

void SdlMixerBackend::playOnce(const AudioClip& clip, float volume) {
  if (Mix_Chunk* c = chunk(clip)) play(c, volume, false, 0);
}

void SdlMixerBackend::setMasterVolume(float volume) {
  master_ = std::max(volume, 0.0f);
  for (size_t i = 0; i < channels_.size(); ++i) Mix_Volume(static_cast<int>(i), mixVolume(channels_[i].volume));
}

void SdlMixerBackend::setMuted(bool muted) {
  muted_ = muted;
  // Passing the current master back recomputes every channel's volume, so sounds already playing
  // change at once.
  setMasterVolume(master_);
}

}  // namespace engine
