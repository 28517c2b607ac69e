#pragma once
// Kinds of appearance the shop sells, by tab number ("ShopTypeId"); tab 2
// (hats) has no name of its own.
enum class TypeShop { Skin = 0, Hair = 1 };
