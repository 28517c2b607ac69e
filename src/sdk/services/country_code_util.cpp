/*
 * Turns a country code into a language by scanning a fixed culture table, and turns some language
 * codes into a country through a small map. Both compare plain ASCII text after forcing the case,
 * keep no state between calls, and answer unknown input with a fallback instead of an error.
 */
#include "sdk/services/country_code_util.h"

#include <utility>

#include "sdk/base/sdk_util.h"
#include "sdk/base/text_case.h"

namespace vexra::sdk {

// The table has static storage, so the returned reference stays valid for the whole run.
const std::array<std::string_view, 160>& CountryCodeUtil::cultures() {
  static constexpr std::array<std::string_view, 160> kCultures = {
    "af-ZA", "ar-AE", "ar-BH", "ar-DZ", "ar-EG", "ar-IQ", "ar-JO", "ar-KW", "ar-LB", "ar-LY", "ar-MA",
    "ar-OM", "ar-QA", "ar-SA", "ar-SY", "ar-TN", "ar-YE", "az-AZ", "az-AZ", "be-BY", "bg-BG", "bs-BA",
    "ca-ES", "cs-CZ", "cy-GB", "da-DK", "de-AT", "de-CH", "de-DE", "de-LI", "de-LU", "dv-MV", "el-GR",
    "en-AU", "en-BZ", "en-CA", "en-CB", "en-GB", "en-IE", "en-JM", "en-NZ", "en-PH", "en-TT", "en-US",
    "en-ZA", "en-ZW", "es-AR", "es-BO", "es-CL", "es-CO", "es-CR", "es-DO", "es-EC", "es-ES", "es-ES",
    "es-GT", "es-HN", "es-MX", "es-NI", "es-PA", "es-PE", "es-PR", "es-PY", "es-SV", "es-UY", "es-VE",
    "et-EE", "eu-ES", "fa-IR", "fi-FI", "fo-FO", "fr-BE", "fr-CA", "fr-CH", "fr-FR", "fr-LU", "fr-MC",
    "gl-ES", "gu-IN", "he-IL", "hi-IN", "hr-BA", "hr-HR", "hu-HU", "hy-AM", "id-ID", "is-IS", "it-CH",
    "it-IT", "ja-JP", "ka-GE", "kk-KZ", "kn-IN", "ko-KR", "kok-IN", "ky-KG", "lt-LT", "lv-LV", "mi-NZ",
    "mk-MK", "mn-MN", "mr-IN", "ms-BN", "ms-MY", "mt-MT", "nb-NO", "nl-BE", "nl-NL", "nn-NO", "ns-ZA",
    "pa-IN", "pl-PL", "ps-AR", "pt-BR", "pt-PT", "qu-BO", "qu-EC", "qu-PE", "ro-RO", "ru-RU", "sa-IN",
    "se-FI", "se-FI", "se-FI", "se-NO", "se-NO", "se-NO", "se-SE", "se-SE", "se-SE", "sk-SK", "sl-SI",
    "sq-AL", "sr-BA", "sr-BA", "sr-SP", "sr-SP", "sv-FI", "sv-SE", "sw-KE", "syr-SY", "ta-IN", "te-IN",
    "th-TH", "tl-PH", "tn-ZA", "tr-TR", "tt-RU", "uk-UA", "ur-PK", "uz-UZ", "uz-UZ", "vi-VN", "xh-ZA",
    "zh-CN", "zh-HK", "zh-MO", "zh-SG", "zh-TW", "zu-ZA"
  };
  return kCultures;
}

std::string CountryCodeUtil::getLanguageCodeFromCountryCode(const std::string& countryCode) {
  if (countryCode.empty()) return "default";
  const std::string c = asciiUpper(countryCode);
  // The first hit wins, so the table's order decides between countries with several languages:
  // "ch" becomes "CH" and stops at "de-CH", giving "de" before "fr-CH" is reached. Language parts
  // are lower case and cannot match an upper-cased letter code, so "AF" misses "af-ZA" and ends as
  // "default".
  for (std::string_view culture : cultures()) {
    if (culture.find(c) == std::string_view::npos) continue;
    // Cutting at the hyphen rather than after two letters keeps longer languages whole: "kok-IN"
    // gives "kok".
    std::string re(culture.substr(0, culture.find('-')));
    SdkUtil::logd("getLanguageCodeFromCountryCode countryCode=" + countryCode + ", re=" + re);
    return re;
  }
  return "default";
}

std::string CountryCodeUtil::convertToCountryCode(const std::string& code) {
  const std::string c = asciiLower(code);
  static constexpr std::pair<std::string_view, std::string_view> kMap[] = {
      {"sq", "al"}, {"ps", "af"}, {"fa", "af"}, {"vi", "vn"},
      {"ar", "ae"}, {"hy", "am"}, {"ca", "ad"}, {"zh-hans", "cn"}};
  // The whole code must match, so "zh-hans" is mapped but "zh" comes back unchanged, as does an
  // empty code.
  for (const auto& [language, country] : kMap)
    if (c == language) return std::string(country);
  return c;
}

}  // namespace vexra::sdk
