// The stored promotion list and the remembered clicks. The input's first line
// is the click list ("mem_game_promo_click"), the second the game to promote
// next ("mem_game_will_promo"), the rest the list ("cf_my_game_promo").
#include <string>

#include "engine/scene/world.h"
#include "fuzz_support.h"
#include "sdk/base/player_prefs_util.h"
#include "sdk/base/sdk_util.h"
#include "sdk/services/fir_helper.h"

namespace {

std::string_view takeLine(std::string_view& rest) {
  const size_t end = rest.find('\n');
  const std::string_view line = rest.substr(0, end);
  rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static engine::World world({.dataDir = fuzz_support::scratch() / "promo", .seed = 1});
  static vexra::sdk::FIRhelper* fir = world.createObject("FIRhelper")->addComponent<vexra::sdk::FIRhelper>();
  vexra::sdk::SdkUtil::setTimeSource([] { return std::int64_t{1700000000000}; });

  std::string_view rest = fuzz_support::text(data, size);
  vexra::sdk::PlayerPrefsUtil& prefs = vexra::sdk::PlayerPrefsUtil::Instance();
  prefs.setString("mem_game_promo_click", std::string(takeLine(rest)));
  prefs.setString("mem_game_will_promo", std::string(takeLine(rest)));
  prefs.setString("cf_my_game_promo", std::string(rest));

  vexra::sdk::FIRhelper::pruneOldClicks();
  fir->gamePromoCurr.reset();
  fir->getGamePromo();
  fir->onClickPromoGame();
  fir->nextGamePromo();
  return 0;
}
