#pragma once
// What the character, the stroke, the hazards and the screens ask of the
// attempt's controller (GameMaster), declared here so that they signal up
// without naming it. The controller calls down: the character, the stage, the
// screens; everything a win or a loss does is in GameMaster::ActiveWin and
// GameMaster::ActiveLose.
class IAttemptControl {
 public:
  virtual ~IAttemptControl() = default;

  // True while the stroke may be drawn or is being drawn (GameState::DRAW).
  virtual bool drawing() const = 0;
  // True while the stroke's body is out and the hazards run (GameState::ACTION).
  virtual bool inAction() const = 0;
  // True once the attempt is over and won (GameState::COMPLETE, won).
  virtual bool won() const = 0;
  // Seconds spent in ACTION this attempt: the survival timer.
  virtual float actionSeconds() const = 0;

  // The first touch of a stroke: the attempt starts (GameMaster::ActiveStart).
  virtual void strokeStarted() = 0;
  // The stroke is released as a body: the attempt is in ACTION.
  virtual void strokeReleased() = 0;
  // The character has been lost to `cause`: the attempt is lost.
  virtual void characterLost(const char* cause) = 0;
  // The loss screen's sequence counts one more loss ("loseCount").
  virtual void countLoss() = 0;
  // The menu's next-stage offer: on to the next level without a win's coins.
  virtual void skipToNextLevel() = 0;

  // The scene's live controller; null, with the error line
  // "GameMaster == Null", while there is none.
  static IAttemptControl* current();
};
