#pragma once
// Plays named animation states. Which states exist is data ("states"); the
// animator enters "defaultState" (else the first state) each time it is
// enabled. play() switches at once, crossFade() switches with a blend of the
// given length (the state is current from the call on; isInTransition() tells
// whether the blend is still running). Asking for an unknown state logs a
// warning and keeps the current one.
//
// Parameters (bools, triggers, floats, integers) are kept for state logic
// and backends to read; nothing here acts on them. A trigger reads as a true
// bool until reset.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"

namespace engine {

class Animator : public Component {
 public:
  std::vector<std::string> states;
  std::string defaultState;
  float speed = 1;  // scales state time and blends

  // False (with a warning) for a state that is not in `states`.
  bool play(std::string_view state);
  bool crossFade(std::string_view state, float seconds);
  const std::string& currentState() const { return current_; }
  bool hasState(std::string_view state) const;
  bool isInTransition() const;
  // Seconds spent in the current state, scaled by speed.
  double stateTime() const;
  // Every state entered, in order, the default states included.
  const std::vector<std::string>& history() const { return history_; }

  void setBool(const std::string& name, bool value) { bools_[name] = value; }
  bool getBool(const std::string& name) const;
  void setTrigger(const std::string& name) { bools_[name] = true; }
  void resetTrigger(const std::string& name) { bools_.erase(name); }
  void setFloat(const std::string& name, float value) { floats_[name] = value; }
  float getFloat(const std::string& name) const;
  void setInteger(const std::string& name, int value) { ints_[name] = value; }
  int getInteger(const std::string& name) const;

  void onEnable() override;
  void fields(Fields& f) override;

 private:
  void enter(std::string_view state, float blendSeconds);
  double now() const;

  std::string current_;
  std::vector<std::string> history_;
  double enteredAt_ = 0;
  double blendEnd_ = 0;
  std::map<std::string, bool> bools_;
  std::map<std::string, float> floats_;
  std::map<std::string, int> ints_;
};

}  // namespace engine
