/*
 * Resolves asset paths to clips, passes them to the current backend and logs audible plays. clip()
 * caches its result even when no file is found, so a path is searched once. A backend is set at
 * all times, which lets the other calls use it without a null check.
 */
#include "engine/audio/audio.h"

#include "engine/assets/asset_db.h"

namespace engine {

Audio::Audio(World& world) : world_(world), backend_(std::make_unique<NullAudioBackend>()) {}

void Audio::setBackend(std::unique_ptr<AudioBackend> backend) {
  backend_ = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
}

const AudioClip& Audio::clip(const std::string& path) {
  if (auto it = clips_.find(path); it != clips_.end()) return it->second;
  AudioClip c;
  c.path = path;
  // Without a slash, npos + 1 wraps to 0 and the whole path becomes the name.
  c.name = path.substr(path.find_last_of('/') + 1);
  if (AssetDb::safePath(path)) {
    const auto base = world_.config().assetRoot / path;
    std::error_code ec;
    for (const char* ext : {".ogg", ".wav", ".mp3", ""}) {
      auto candidate = base;
      candidate += ext;
      if (std::filesystem::is_regular_file(candidate, ec)) {
        c.file = candidate;
        break;
      }
    }
  }
  return clips_.emplace(path, std::move(c)).first->second;
}

VoiceId Audio::start(const std::string& clipPath, float volume, bool loop, bool audible) {
  const AudioClip& c = clip(clipPath);
  if (audible) plays_.push_back({c.name, c.path, false, volume});
  // A silent voice still starts, at volume 0, so isPlaying and stop work for it as usual.
  return backend_->start(c, audible ? volume : 0.0f, loop);
}

void Audio::playOneShot(const std::string& clipPath, float volume) {
  const AudioClip& c = clip(clipPath);
  plays_.push_back({c.name, c.path, true, volume});
  backend_->playOnce(c, volume);
}

}  // namespace engine
