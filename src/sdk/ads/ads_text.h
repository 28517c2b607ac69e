#pragma once
// Small text helpers of the ads configuration parsers.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ads_text {

// Pieces between separators; empty pieces are dropped unless keepEmpty.
std::vector<std::string> split(std::string_view text, char separator, bool keepEmpty = false);
// The whole text as a decimal 32-bit integer (an optional sign, digits only,
// no spaces); nullopt otherwise.
std::optional<int> parseInt(std::string_view text);
// Numbers joined with ",".
std::string join(const std::vector<int>& values);

}  // namespace ads_text
