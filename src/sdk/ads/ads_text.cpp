/*
 * Cuts configuration text into pieces, reads whole numbers from them and writes number lists back.
 */
#include "sdk/ads/ads_text.h"

#include <charconv>

namespace ads_text {

std::vector<std::string> split(std::string_view text, char separator, bool keepEmpty) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    const size_t end = text.find(separator, start);
    const std::string_view piece = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    // "1,,2" gives "1" and "2", or "1", "" and "2" with keepEmpty; empty text gives no piece or
    // one empty piece.
    if (keepEmpty || !piece.empty()) out.emplace_back(piece);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return out;
}

std::optional<int> parseInt(std::string_view text) {
  // std::from_chars accepts a minus sign but no plus.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The error code catches values too large for int, the end test catches leftovers as in "12a".
  if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string join(const std::vector<int>& values) {
  std::string out;
  for (size_t i = 0; i < values.size(); ++i) out += (i ? "," : "") + std::to_string(values[i]);
  return out;
}

}  // namespace ads_text
