#pragma once
// Stored keys of the shop, all integers.
#include <string>

namespace shop_keys {

inline constexpr const char* kShopTypeId = "ShopTypeId";  // open tab: 0 skin, 1 hair, 2 hat
inline constexpr const char* kCurrentSkin = "currentSkinPlayerId";
inline constexpr const char* kCurrentHair = "currentHairPlayerId";
inline constexpr const char* kCurrentHat = "currentHatPlayerId";

// "skinData<id>": 1 once the item is owned.
inline std::string owned(int id) { return "skinData" + std::to_string(id); }

}  // namespace shop_keys
