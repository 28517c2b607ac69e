/*
 * Reads and writes one integer counter straight through the stored settings.
 */
#include "core/utils.h"

#include "sdk/base/stored_settings.h"

int Utils::CountPlayerDie() { return storedSettings().getInt("CountPlayerDie", 1); }

void Utils::setCountPlayerDie(int value) { storedSettings().setInt("CountPlayerDie", value); }
