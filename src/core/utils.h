#pragma once
// Small stored counters of the game that belong to no component.
class Utils {
 public:
  // Consecutive lost attempts plus one: a loss adds 1, a win sets it back to 1.
  // Stored under "CountPlayerDie", 1 when absent.
  static int CountPlayerDie();
  static void setCountPlayerDie(int value);
};
