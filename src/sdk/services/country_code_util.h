#pragma once
// Country codes to language codes and back, for choosing the language at
// start-up (GameHelper).
#include <array>
#include <string>
#include <string_view>

namespace vexra::sdk {

class CountryCodeUtil {
 public:
  // The culture table: 160 entries "language-COUNTRY" sorted by language,
  // duplicates included (they change no answer).
  static const std::array<std::string_view, 160>& cultures();

  // "default" for an absent or empty code. Otherwise the language of the first
  // culture whose text contains the upper-cased code (an ordinal substring
  // test), logged; "default" when none does. "gb" gives "cy", "us" gives "en".
  static std::string getLanguageCodeFromCountryCode(const std::string& countryCode);

  // The lower-cased code, with a few languages mapped to a country: sq -> al,
  // ps -> af, fa -> af, vi -> vn, ar -> ae, hy -> am, ca -> ad, zh-hans -> cn.
  static std::string convertToCountryCode(const std::string& code);
};

}  // namespace vexra::sdk
