#pragma once
// The player's switches and the shown level number. Nothing is cached: every
// read goes to the stored settings and every write is stored at once. Each
// stored property `x` reads with x() and writes with setX().
#include "core/singleton.h"

class UserData : public Singleton<UserData> {
 public:
  int LevelTextUi() const;  // "LevelTextUi", 1: keeps counting past the last level
  void setLevelTextUi(int value);
  // The level number the interface shows: the stored one, or while a trial
  // of one level runs (`play --level N`) that level's, which is never stored.
  int LevelShown() const;
  static inline int trialLevel = 0;  // 0: no trial
  int isMusic() const;  // "isMusic", 1 = on
  void setIsMusic(int value);
  int isSound() const;  // "isSound", 1 = on
  void setIsSound(int value);
  int isVibrate() const;  // "isVibrate", 1 = on
  void setIsVibrate(int value);
  int ShirtId() const;  // "ShirtId", 1
  void setShirtId(int value);
  // "HairId" with default 1. The character and the shop use PlayerData's
  // HairId (default 6) instead.
  int HairId() const;
  void setHairId(int value);

 private:
  int read(const char* key, int fallback) const;
  void write(const char* key, int value);
};
