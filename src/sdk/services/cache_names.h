#pragma once
// File names of the picture caches, made from URLs.
//
// A name is the Base64 of the URL's UTF-8 bytes with every "/" replaced by
// "_" (the image loader's cache) or removed (the SDK manager's cache), so it
// holds only letters, digits, "+", "=" and "_" and can never leave its folder.
// A name that would be longer than a file name may be (a very long URL) keeps
// its first part and ends in "~" and a 64-bit hash of the whole URL.
#include <string>
#include <string_view>

namespace vexra::sdk {

std::string base64(std::string_view bytes);

// Replaces every "/" of the Base64 by `slash` (0: drops it), then bounds the length.
std::string cacheNameFromUrl(std::string_view url, char slash);

// True when `name` could have come from cacheNameFromUrl: not empty, not too
// long, and made only of letters, digits, "+", "=", "_" and "~".
bool isCacheName(std::string_view name);

}  // namespace vexra::sdk
