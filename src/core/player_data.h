#pragma once
// The player's coins, appearance selection and small counters. Nothing is
// cached: every read goes to the stored settings and every write is stored at
// once. Each stored property `x` reads with x() and writes with setX().
#include <string>

#include "core/singleton.h"
#include "sdk/base/event.h"

class PlayerData : public Singleton<PlayerData> {
 public:
  using CountHandler = Event<int, int, float>::Handler;
  using Handler = Event<>::Handler;
  using Token = Event<>::Token;

  // Starting balance: the default of "coin". Set by the scene data.
  int firstCoin = 200;

  void fields(engine::Fields& f) override;
  void onStart() override;

  int coin() const;  // "coin", firstCoin when absent
  void setCoin(int value);
  int level() const;  // "level", 1
  void setLevel(int value);
  int shield() const;  // "shield", 0
  void setShield(int value);
  int currentGun() const;  // "currentGun", 0
  void setCurrentGun(int value);
  int giftPercent() const;  // "giftPercent", 0
  void setGiftPercent(int value);
  int CharacterId() const;  // "CharacterId", 0 (skins 0-5)
  void setCharacterId(int value);
  int HairId() const;  // "HairId", 6 (hair 6-11)
  void setHairId(int value);
  int HatId() const;  // "HatId", 12 (hats from 12)
  void setHatId(int value);

  // The one way coins change: raises OnAddCoin(coin, coin + value, delay),
  // stores the new balance at once, then moves the SDK gold by the same value
  // after `delay` seconds (the reason `where` goes along with it).
  void AddCoin(int value, const std::string& where, float delay);
  // Raises OnAddShield(shield, shield + value, delay), then stores it.
  void AddShield(int value, float delay);
  // Raises OnAddLevel, then stores level + 1.
  void AddLevel();
  // Stores 1 under "gun<gunId>", then raises OnUnlockGun.
  void UnlockGun(int gunId);
  // Deletes every stored key, the SDK's included. For a debug control.
  void ResetData();

  // (before, after, delay)
  inline static Event<int, int, float> OnAddCoin;
  inline static Event<int, int, float> OnAddShield;
  inline static Event<> OnAddLevel;
  inline static Event<> OnUnlockGun;

  static Token add_OnAddCoin(CountHandler h) { return OnAddCoin.add(std::move(h)); }
  static bool remove_OnAddCoin(Token t) { return OnAddCoin.remove(t); }
  static Token add_OnAddShield(CountHandler h) { return OnAddShield.add(std::move(h)); }
  static bool remove_OnAddShield(Token t) { return OnAddShield.remove(t); }
  static Token add_OnAddLevel(Handler h) { return OnAddLevel.add(std::move(h)); }
  static bool remove_OnAddLevel(Token t) { return OnAddLevel.remove(t); }
  static Token add_OnUnlockGun(Handler h) { return OnUnlockGun.add(std::move(h)); }
  static bool remove_OnUnlockGun(Token t) { return OnUnlockGun.remove(t); }

 private:
  int read(const char* key, int fallback) const;
  void write(const std::string& key, int value);
};
