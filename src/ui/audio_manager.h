#pragma once
// Plays the game's sound effects through one source, obeying the sound
// setting. Clips are asset paths ("audio/sfx_win").
#include <string>

#include "core/singleton.h"
#include "engine/assets/fields.h"
#include "engine/audio/audio_source.h"

class AudioManager : public Singleton<AudioManager> {
 public:
  std::string sfx_win, sfx_lose, sfx_addCoins, sfx_coinMoveRandom, sfx_FillProgress;
  engine::Ref<engine::AudioSource> audioSource;

  void fields(engine::Fields& f) override {
    f("sfx_win", sfx_win)("sfx_lose", sfx_lose)("sfx_addCoins", sfx_addCoins)
     ("sfx_coinMoveRandom", sfx_coinMoveRandom)("sfx_FillProgress", sfx_FillProgress)
     ("audioSource", audioSource);
  }

  // Registers as the live manager (its own creation step: no duplicate check).
  void onCreate() override { instance = this; }

  // Once, over anything playing, when the clip is set and sound is on.
  void playSfx(const std::string& audioClip);
  // Starts the source when it is present and music is on.
  void playMusic(engine::AudioSource* source);
};
