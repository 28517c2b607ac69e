#pragma once
// Undoes application/x-www-form-urlencoded encoding: "+" is a space, "%XX" a
// byte (either hex case); a "%" without two hex digits stays as it is.
#include <string>
#include <string_view>

namespace logserver {

std::string formDecode(std::string_view encoded);

}  // namespace logserver
