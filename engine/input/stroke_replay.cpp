/*
 * Feeds a recorded stroke to Input as pointer events, converting each sample to a screen position
 * only when it falls due.
 */
#include "engine/input/stroke_replay.h"

#include <optional>
#include <vector>

#include "engine/input/input.h"

namespace engine {

namespace {

class StrokeReplayInput : public InputSource {
 public:
  StrokeReplayInput(const StrokeFile& stroke, World& world, double startTime)
      : stroke_(stroke), samples_(stroke.samples()), world_(world), startTime_(startTime) {}

  void pushEvents(Input& input, double time) override {
    // Game time sums float frame times: without slack a sample could slip a frame.
    constexpr double kTimeSlack = 1e-6;
    // Pushes every sample now due, so a long frame may take several. The loop stops at the first
    // one not yet due, which holds back those after it. With start time 2, a sample at 0.5 is due
    // at 2.5.
    while (next_ < samples_.size() && time + kTimeSlack >= startTime_ + samples_[next_].time) {
      const StrokeSample& s = samples_[next_++];
      const std::optional<Vec2> p = stroke_.toScreen(s.point, world_);
      // next_ has already moved on, so a skipped point is not retried.
      if (!p) continue;
      switch (s.kind) {
        case StrokeSample::Kind::Down: input.pointerDown(*p); break;
        case StrokeSample::Kind::Move: input.pointerMove(*p); break;
        case StrokeSample::Kind::Up: input.pointerUp(*p); break;
      }
    }
  }

 private:
  StrokeFile stroke_;
  std::vector<StrokeSample> samples_;
  World& world_;
  double startTime_;
  size_t next_ = 0;
};

}  // namespace

std::unique_ptr<InputSource> strokeReplayInput(const StrokeFile& stroke, World& world, double startTime) {
  return std::make_unique<StrokeReplayInput>(stroke, world, startTime);
}

}  // namespace engine
