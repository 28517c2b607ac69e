/*
 * Keeps the player's counters in the stored settings under fixed string keys. Getters and setters
 * all pass through read() and write(), and the Add methods build on them, raising their event
 * before storing so that handlers still see the old value.
 */
#include "core/player_data.h"

#include "engine/assets/fields.h"
#include "sdk/base/game_res.h"
#include "sdk/base/level_store_keys.h"
#include "sdk/base/stored_settings.h"

void PlayerData::fields(engine::Fields& f) { f("firstCoin", firstCoin); }

// Gun 0 is the currentGun() default, so this keeps the default choice unlocked. It runs at every
// start, and OnUnlockGun is raised each time.
void PlayerData::onStart() { UnlockGun(0); }

int PlayerData::read(const char* key, int fallback) const {
  return storedSettings(*this).getInt(key, fallback);
}

void PlayerData::write(const std::string& key, int value) { storedSettings(*this).setInt(key, value); }

// firstCoin is only a fallback and is not stored by reading: until the first write, a changed
// firstCoin changes the balance.
int PlayerData::coin() const { return read(level_store::kCoin, firstCoin); }
void PlayerData::setCoin(int value) { write(level_store::kCoin, value); }
int PlayerData::level() const { return read("level", 1); }
void PlayerData::setLevel(int value) { write("level", value); }
int PlayerData::shield() const { return read("shield", 0); }
void PlayerData::setShield(int value) { write("shield", value); }
int PlayerData::currentGun() const { return read("currentGun", 0); }
void PlayerData::setCurrentGun(int value) { write("currentGun", value); }
int PlayerData::giftPercent() const { return read("giftPercent", 0); }
void PlayerData::setGiftPercent(int value) { write("giftPercent", value); }
int PlayerData::CharacterId() const { return read("CharacterId", 0); }
void PlayerData::setCharacterId(int value) { write("CharacterId", value); }
int PlayerData::HairId() const { return read("HairId", 6); }
void PlayerData::setHairId(int value) { write("HairId", value); }
int PlayerData::HatId() const { return read("HatId", 12); }
void PlayerData::setHatId(int value) { write("HatId", value); }

void PlayerData::AddCoin(int value, const std::string& where, float delay) {
  OnAddCoin.invoke(coin(), coin() + value, delay);
  // coin() is read again, so a change made by a handler is kept: from 200, adding 50 after a
  // handler spent 20 stores 230.
  setCoin(coin() + value);
  vexra::sdk::GameRes::AddGold(value, where, true, delay);
}

void PlayerData::AddShield(int value, float delay) {
  OnAddShield.invoke(shield(), shield() + value, delay);
  setShield(shield() + value);
}

void PlayerData::AddLevel() {
  OnAddLevel.invoke();
  setLevel(level() + 1);
}

void PlayerData::UnlockGun(int gunId) {
  write("gun" + std::to_string(gunId), 1);
  OnUnlockGun.invoke();
}

// Getters fall back to their defaults afterwards, and gun 0 has no unlock mark until onStart()
// runs again.
void PlayerData::ResetData() { storedSettings(*this).deleteAll(); }

DRAWGUARD_COMPONENT(PlayerData)
