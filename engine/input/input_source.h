#pragma once
// Something that feeds raw events into Input: the window's event pump, a
// scripted stroke. Input asks every source to push at the start of its own
// frame step, so what a source pushes always lands in that same frame.
namespace engine {

class Input;

class InputSource {
 public:
  virtual ~InputSource() = default;
  // `time` is the game time of the frame being prepared.
  virtual void pushEvents(Input& input, double time) = 0;
};

}  // namespace engine
