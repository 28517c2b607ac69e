#pragma once
// Plays named animation clips, one at a time (a spring pad's bounce, a door
// opening). Which clips exist is data ("clips"); with playAutomatically the
// first clip plays each time the component is enabled. Clip lengths are not
// known here: a clip plays until stop() or the next play().
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"

namespace engine {

class ClipPlayer : public Component {
 public:
  std::vector<std::string> clips;
  bool playAutomatically = false;

  // False (with a warning) for a clip that is not in `clips`.
  bool play(std::string_view clip);
  void stop() { playing_.clear(); }
  bool isPlaying() const { return !playing_.empty(); }
  bool isPlaying(std::string_view clip) const { return !playing_.empty() && playing_ == clip; }
  const std::string& playingClip() const { return playing_; }
  int playCount() const { return playCount_; }

  void onEnable() override;
  void onDisable() override { stop(); }
  void fields(Fields& f) override;

 private:
  std::string playing_;
  int playCount_ = 0;
};

}  // namespace engine
