#pragma once
// Game time. The frame loop advances it; during a physics step deltaTime()
// reads the fixed step, as behaviours expect inside onFixedStep.
namespace engine {

struct Clock {
  static constexpr float kFixedStep = 0.02f;

  double time = 0;        // game seconds at the start of the current frame
  double fixedTime = 0;   // game seconds at the current physics step
  double realTime = 0;    // unscaled seconds since the world started
  float frameDelta = 0;   // seconds of the current frame
  long frameCount = 0;
  bool inFixedStep = false;
  int targetFrameRate = 0;  // frames per second a windowed loop aims at; 0 = as fast as it runs

  float deltaTime() const { return inFixedStep ? kFixedStep : frameDelta; }
  double now() const { return inFixedStep ? fixedTime : time; }
};

}  // namespace engine
