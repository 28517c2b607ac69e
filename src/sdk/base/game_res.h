#pragma once
// The SDK's resource counters (level, gold, crystal) over PlayerPrefsUtil,
// the gold-change event and the timing of the current level attempt. All
// static; they live for the whole run, across scene loads.
#include <cstdint>
#include <string>

#include "sdk/base/event.h"

namespace vexra::sdk {

class GameRes {
 public:
  using GoldHandler = Event<int, int, float>::Handler;
  using Token = Event<int, int, float>::Token;

  // "game_res_level", 1 when absent. Storing a level always runs the
  // tracking-permission check of GameHelper afterwards.
  static int Level();
  static void setLevel(int value);
  // "game_res_gold", 0 when absent.
  static int Gold();
  static void setGold(int value);
  // "game_res_crystal", 0 when absent.
  static int Crystal();
  static void setCrystal(int value);

  // True when the change would not take the balance below 0.
  static bool isAddGold(int _gold);
  static bool isAddCrystal(int _crystal);

  // Applies the delayed changes that an earlier run stored as pending but
  // ended before applying. Runs once per world, by itself at the first read
  // of a balance; the SDK manager calls it at start.
  static void applyPendingChanges();

  // With a delay, the change is stored as pending (in the caller's batch of
  // writes, if any) and handed to the main-thread dispatcher, which
  // starts an ownerless routine at its next frame that waits `delayTime`
  // seconds of game time and then applies it and clears it in one commit, so
  // that it is applied exactly once even if the process ends; the result is then true at
  // once, even when the later change is refused. Otherwise applies it now.
  // `desUpdate` and `isLog` are carried through and not used further.
  static bool AddGold(int _gold, const std::string& desUpdate, bool isLog, float delayTime);
  // Raises OnAddGold(old, old + _gold, 0) first, then refuses a change that
  // would go below 0 by storing 0 and returning false.
  static bool doAddGold(int _gold, const std::string& desUpdate, bool isLog);
  static bool AddCrystal(int _crystal, const std::string& desUpdate, bool isLog, float delayTime);
  static bool doAddCrystal(int _crystal, const std::string& desUpdate, bool isLog);

  // Milliseconds since the Unix epoch (UTC); 0 before any start.
  inline static std::int64_t timeStartGame = 0;
  // 0 while running or when no start was recorded.
  inline static std::int64_t timeEndGame = 0;
  // Seconds of play in the current attempt; the SDK manager adds frame times.
  // A fixed name, spelled as outside users spell it: docs/fixed-names.md.
  inline static float duarationPlayLv = 0;

  static void startLevel();
  static void endLevel();

  // (gold before, gold after, delay)
  inline static Event<int, int, float> OnAddGold;
  static Token add_OnAddGold(GoldHandler handler) { return OnAddGold.add(std::move(handler)); }
  static bool remove_OnAddGold(Token token) { return OnAddGold.remove(token); }
};

}  // namespace vexra::sdk
