#pragma once
// What the level controller calls on the hazards under the level's obstacle
// root whose objects are active at that moment.

// Called once per attempt when the stroke is released: begin the hazard now.
class IAction {
 public:
  virtual ~IAction() = default;
  virtual void Action() = 0;
};

// Called when the attempt is over (won, or the character was killed by a
// hazard): stand down.
class IComplete {
 public:
  virtual ~IComplete() = default;
  virtual void Complete() = 0;
};
