#pragma once
// What the character and the screens ask of the attempt's controller
// (GameMaster), declared here so that they signal up without naming it. The
// controller calls down: the character, the stage, the screens; everything a
// win or a loss does is in GameMaster::ActiveWin and GameMaster::ActiveLose.
class IAttemptControl {
 public:
  virtual ~IAttemptControl() = default;

  // True while the stroke's body is out and the hazards run (GameState::ACTION).
  virtual bool inAction() const = 0;
  // The character has been lost to `cause`: the attempt is lost.
  virtual void characterLost(const char* cause) = 0;
  // The loss screen's sequence counts one more loss ("loseCount").
  virtual void countLoss() = 0;

  // The scene's live controller; null while there is none.
  static IAttemptControl* current();
};
