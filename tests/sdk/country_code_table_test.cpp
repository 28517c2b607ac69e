// The culture table behind the country-to-language lookup: its shape, the
// repeated entries it carries, and the log line of a match.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>

#include "engine/log/log.h"
#include "engine/scene/world.h"
#include "sdk/services/country_code_util.h"
#include "support/temp_dir.h"

namespace {

using vexra::sdk::CountryCodeUtil;

// Checks the table of language-country entries that the country lookup searches, and the lookup's
// log line. Order and repeats matter because a country can appear under several languages and the
// first entry decides, so reordering the table can change the language a country gets.
TEST(CountryCultureTable, SortedByLanguageWithItsRepeats) {
  const auto& table = CountryCodeUtil::cultures();
  std::map<std::string_view, int> counts;
  std::string_view previousLanguage;
  for (std::string_view entry : table) {
    const size_t dash = entry.find('-');
    ASSERT_NE(dash, std::string_view::npos) << entry;
    const std::string_view language = entry.substr(0, dash), country = entry.substr(dash + 1);
    EXPECT_EQ(country.size(), 2u) << entry;
    for (char c : country) EXPECT_TRUE(c >= 'A' && c <= 'Z') << entry;
    EXPECT_LE(previousLanguage, language) << entry;
    previousLanguage = language;
    ++counts[entry];
  }
  // The repeats add 11 entries: one each for az-AZ, es-ES, sr-BA, sr-SP and uz-UZ, and two each
  // for the three se entries. With the 149 distinct ones that makes 160.
  EXPECT_EQ(counts.size(), 149u);
  const std::map<std::string_view, int> repeats = {{"az-AZ", 2}, {"es-ES", 2}, {"se-FI", 3}, {"se-NO", 3},
                                                   {"se-SE", 3}, {"sr-BA", 2}, {"sr-SP", 2}, {"uz-UZ", 2}};
  std::map<std::string_view, int> found;
  for (const auto& [entry, n] : counts)
    if (n > 1) found[entry] = n;
  EXPECT_EQ(found, repeats);
  EXPECT_EQ(table.front(), "af-ZA");
  EXPECT_EQ(table.back(), "zu-ZA");
}

TEST(CountryCultureTable, AMatchIsLoggedWithTheCodeAsGiven) {
  testing_support::TempDir dir;
  engine::World world{{.assetRoot = dir.path(), .dataDir = dir.path()}};
  engine::LogCapture log{world.log()};
  EXPECT_EQ(CountryCodeUtil::getLanguageCodeFromCountryCode("kr"), "ko");
  EXPECT_TRUE(log.contains("mysdk: getLanguageCodeFromCountryCode countryCode=kr, re=ko"));
  log.clear();
  // An unknown country gives the word "default", not an empty text, so callers can store or
  // compare it like a language code.
  EXPECT_EQ(CountryCodeUtil::getLanguageCodeFromCountryCode("xq"), "default");
  EXPECT_TRUE(log.lines().empty()) << "no match, no line";
}

}  // namespace
