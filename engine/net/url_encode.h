#pragma once
// Percent-encoding of text for form bodies and query values.
#include <string>
#include <string_view>

namespace engine {

// Encodes the UTF-8 bytes of `text` the way HTML forms do: letters, digits and
// "-_.~" stay, a space becomes "+", every other byte becomes "%XX" (upper-case
// hex). Safe for a query value and for an application/x-www-form-urlencoded body.
std::string urlEncode(std::string_view text);

}  // namespace engine
