#pragma once
// Upper- and lower-casing of UTF-8 text by the device's culture: the
// environment's locale when it is a UTF-8 one, else the neutral C.UTF-8
// rules (every script with case, not only ASCII). Bytes that are not valid
// UTF-8 pass through unchanged.
#include <string>
#include <string_view>

std::string cultureUpper(std::string_view text);
std::string cultureLower(std::string_view text);
// The first character (code point) upper-cased, the rest as it is.
std::string cultureUpperFirst(std::string_view text);
