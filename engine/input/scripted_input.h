#pragma once
// Plays a prepared pointer stroke into Input: each sample is pushed in the
// first frame whose game time has reached the sample's time (relative to the
// start time given), as if the mouse had done it. Added as a source of Input,
// so its samples land in the frame they belong to, before that frame's state
// is made.
#include <cstddef>
#include <vector>

#include "engine/input/input_source.h"
#include "engine/math/math.h"

namespace engine {

struct PointerSample {
  enum class Kind { Down, Move, Up };
  double time = 0;  // seconds after the script's start time
  Kind kind = Kind::Move;
  Vec2 position{0, 0};  // pixels, origin bottom-left
};

class ScriptedInput : public InputSource {
 public:
  // Samples are played in time order (stable for equal times).
  explicit ScriptedInput(std::vector<PointerSample> samples, double startTime = 0);

  void pushEvents(Input& input, double time) override;

  bool finished() const { return next_ >= samples_.size(); }
  size_t played() const { return next_; }

 private:
  std::vector<PointerSample> samples_;
  double startTime_;
  size_t next_ = 0;
};

}  // namespace engine
