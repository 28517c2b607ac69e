#pragma once
// Random (version 4) UUIDs as 36 lower-case characters, and the check for one.
#include <string>
#include <string_view>

namespace engine {

std::string makeUuid();
// 8-4-4-4-12 hexadecimal digits with dashes between.
bool isUuid(std::string_view text);

}  // namespace engine
