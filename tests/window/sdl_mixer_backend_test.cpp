// Sound through SDL_mixer on SDL's dummy audio driver (which plays in real
// time to nowhere), and the fallback when no device can be opened.
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/sdl_mixer_backend.h"
#include "engine/scene/object.h"
#include "support/temp_dir.h"

namespace {

using namespace engine;

// Sets an environment variable for one scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is copied before setenv, which may invalidate the pointer getenv returned.
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value, 1);
  }
  ~ScopedEnv() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }

 private:
  // Kept as a pointer, so the name must outlive this object; the tests pass literals.
  const char* name_;
  std::optional<std::string> old_;
};

AudioClip clipOf(const std::string& path) {
  AudioClip c;
  c.path = path;
  // The part after the first slash: "audio/bg_music" gives "bg_music". Without a slash, npos + 1
  // wraps to 0 and the whole path is the name.
  c.name = path.substr(path.find('/') + 1);
  const auto file = std::filesystem::path(DRAWGUARD_ASSET_DIR) / (path + ".wav");
  // A missing sound file leaves c.file unset, which is how the tests make a clip that cannot be
  // heard.
  if (std::filesystem::exists(file)) c.file = file;
  return c;
}

TEST(SdlMixerBackend, WithoutAnAudioDeviceOpeningFailsWithAReason) {
  // SDL picks its audio driver by this name, so an unknown one makes opening fail even on a
  // machine with sound.
  ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
  std::string error;
  EXPECT_EQ(SdlMixerBackend::open(error), nullptr);
  EXPECT_FALSE(error.empty());
}

class SdlMixerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    backend_ = SdlMixerBackend::open(error, &log_);
    if (!backend_) GTEST_SKIP() << "SDL's dummy audio driver did not open: " << error;
    mixer_ = backend_.get();
  }
  // The volumes of the channels in use, as the mixer has them.
  std::vector<int> volumes() const {
    std::vector<int> out;
    // A volume of -1 asks Mix_Volume for the current value without changing it. Channels come in
    // index order, which the expected lists rely on.
    for (int ch = 0; ch < mixer_->channelCount(); ++ch)
      if (Mix_Playing(ch)) out.push_back(Mix_Volume(ch, -1));
    return out;
  }

  // Declared first, so the dummy driver is chosen before SetUp opens the backend and the variable
  // is restored after the backend is gone. log_ likewise outlives the backend that was given its
  // address.
  ScopedEnv driver_{"SDL_AUDIODRIVER", "dummy"};
  Log log_;
  std::unique_ptr<SdlMixerBackend> backend_;
  SdlMixerBackend* mixer_ = nullptr;  // still there once a world owns it
};

TEST_F(SdlMixerTest, VoicesPlayUntilStoppedOrDoneAndLoopsKeepGoing) {
  const VoiceId music = backend_->start(clipOf("audio/bg_music"), 0.5f, true);
  const VoiceId blip = backend_->start(clipOf("audio/Helixjump"), 1, false);  // 0.18 s
  EXPECT_TRUE(backend_->isPlaying(music));
  EXPECT_TRUE(backend_->isPlaying(blip));
  // Well past the 0.18 s of the blip, while the looping music has no end to reach.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_FALSE(backend_->isPlaying(blip));
  EXPECT_TRUE(backend_->isPlaying(music));
  backend_->stop(music);
  EXPECT_FALSE(backend_->isPlaying(music));
}

TEST_F(SdlMixerTest, VolumeAndMuteReachTheMixer) {
  backend_->start(clipOf("audio/bg_music"), 0.5f, true);
  backend_->playOnce(clipOf("audio/sfx_win"), 1);
  // The mixer's full volume is 128, so 0.5 gives 64 and 1 gives 128. A master volume of 0.5 then
  // halves both, to 32 and 64.
  EXPECT_EQ(volumes(), (std::vector<int>{64, 128}));
  backend_->setMasterVolume(0.5f);
  EXPECT_EQ(volumes(), (std::vector<int>{32, 64}));
  backend_->setMuted(true);
  EXPECT_EQ(volumes(), (std::vector<int>{0, 0}));
  backend_->setMuted(false);
  // Unmuting brings back the volumes with the master volume still applied, not the ones the clips
  // started with.
  EXPECT_EQ(volumes(), (std::vector<int>{32, 64}));
}

TEST_F(SdlMixerTest, AClipWithoutASoundFileIsReportedOnceAndPlaysSilentlyUntilStopped) {
  LogCapture lines(log_);
  const VoiceId v = backend_->start(clipOf("audio/none"), 1, false);
  backend_->playOnce(clipOf("audio/none"), 1);
  EXPECT_TRUE(backend_->isPlaying(v));
  backend_->stop(v);
  EXPECT_FALSE(backend_->isPlaying(v));
  // Two uses of the same missing clip leave one line in the log.
  EXPECT_EQ(lines.lines().size(), 1u);
}

TEST_F(SdlMixerTest, BusyChannelsMakeRoomForMore) {
  const int before = backend_->channelCount();
  std::vector<VoiceId> voices;
  // Looping voices never free their channels by themselves, so the last four can only play if
  // channels are added.
  for (int i = 0; i < before + 4; ++i) voices.push_back(backend_->start(clipOf("audio/bg_music"), 1, true));
  EXPECT_GT(backend_->channelCount(), before);
  EXPECT_EQ(static_cast<int>(volumes().size()), before + 4);
}

// The game's path: a muted source starts its voice silent; a plain one audibly.
TEST_F(SdlMixerTest, AMutedSourcePlaysSilently) {
  testing_support::TempDir dir;
  WorldConfig config;
  config.dataDir = dir.path();
  World world(config);
  // backend_ is null from here on; volumes() keeps working through mixer_ while world is alive.
  world.service<Audio>().setBackend(std::move(backend_));
  Object* o = world.createObject("Music");
  auto* source = o->addComponent<AudioSource>();
  source->clip = "audio/bg_music";
  source->loop = true;
  source->volume = 0.5f;
  source->playOnAwake = false;
  source->mute = true;
  source->play();
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(volumes(), std::vector<int>{0});
  source->mute = false;
  source->play();
  // One entry, not two: playing again replaced the silent voice, and 0.5 * 128 = 64.
  EXPECT_EQ(volumes(), std::vector<int>{64});
}

}  // namespace
