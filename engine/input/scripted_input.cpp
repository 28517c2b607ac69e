#include "engine/input/scripted_input.h"

#include <algorithm>

#include "engine/input/input.h"

namespace engine {

namespace {
// Game time sums float frame times; without slack a sample meant for a frame
// could slip to the next one on rounding.
constexpr double kTimeSlack = 1e-6;
}  // namespace

ScriptedInput::ScriptedInput(std::vector<PointerSample> samples, double startTime)
    : samples_(std::move(samples)), startTime_(startTime) {
  std::stable_sort(samples_.begin(), samples_.end(),
                   [](const PointerSample& a, const PointerSample& b) { return a.time < b.time; });
}

void ScriptedInput::pushEvents(Input& input, double time) {
  while (next_ < samples_.size() && time + kTimeSlack >= startTime_ + samples_[next_].time) {
    const PointerSample& s = samples_[next_++];
    switch (s.kind) {
      case PointerSample::Kind::Down: input.pointerDown(s.position); break;
      case PointerSample::Kind::Move: input.pointerMove(s.position); break;
      case PointerSample::Kind::Up: input.pointerUp(s.position); break;
    }
  }
}

}  // namespace engine
