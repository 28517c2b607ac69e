/*
 * Backs the player's integer settings with keys in the stored settings. Each getter and setter
 * pair goes through read() and write() and must name the same key, or a value set would not be
 * read back. The fallbacks stand in the getters alone.
 */
#include "core/user_data.h"

#include "sdk/base/level_store_keys.h"
#include "sdk/base/stored_settings.h"

int UserData::read(const char* key, int fallback) const {
  return storedSettings(*this).getInt(key, fallback);
}

void UserData::write(const char* key, int value) { storedSettings(*this).setInt(key, value); }

int UserData::LevelTextUi() const { return read(level_store::kLevelTextUi, 1); }
void UserData::setLevelTextUi(int value) { write(level_store::kLevelTextUi, value); }
// A trial level above 0 wins: with trialLevel 7 this gives 7 whatever is stored.
int UserData::LevelShown() const { return trialLevel > 0 ? trialLevel : LevelTextUi(); }
int UserData::isMusic() const { return read("isMusic", 1); }
void UserData::setIsMusic(int value) { write("isMusic", value); }
int UserData::isSound() const { return read("isSound", 1); }
void UserData::setIsSound(int value) { write("isSound", value); }
int UserData::isVibrate() const { return read("isVibrate", 1); }
void UserData::setIsVibrate(int value) { write("isVibrate", value); }
int UserData::ShirtId() const { return read("ShirtId", 1); }
void UserData::setShirtId(int value) { write("ShirtId", value); }
int UserData::HairId() const { return read("HairId", 1); }
void UserData::setHairId(int value) { write("HairId", value); }

DRAWGUARD_COMPONENT(UserData)
