// The stored ads configuration: step strings ("cir:3,1#re:0"), the native
// list ("0,10"), the interval string ("1,10,2;11,100,3"), the two
// configuration texts ("to:10&lv:3&ov:...&del:45&step:...") and the house
// banner key ("image;action", split the way the banner reads it). A parsed
// step string must print back to one that parses to the same lists.
#include <cstdlib>
#include <string>

#include "engine/scene/world.h"
#include "fuzz_support.h"
#include "sdk/ads/ads_config.h"
#include "sdk/ads/ads_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static engine::World world({.dataDir = fuzz_support::scratch() / "ads", .seed = 1});
  static ObjectAdsCf config("default");
  const std::string text(fuzz_support::text(data, size));

  config.parSerStepBN(text);
  config.parSerStepFull(text);
  const std::string printed = ObjectAdsCf::stepToString(config.fullStepShowCircle, config.fullStepShowRe);
  ObjectAdsCf::stepToString(config.bnStepShowCircle, config.bnStepShowRe);
  config.giftStepShowCircle.clear();
  config.giftStepShowRe.clear();
  config.parSerStepGift(printed);
  if (config.giftStepShowCircle != config.fullStepShowCircle || config.giftStepShowRe != config.fullStepShowRe)
    std::abort();
  config.parSerStepNative(text);
  config.parserIntervalnumoverfull(text);
  config.listIntervaltoString();
  config.parConfigFull(text);
  config.parConfigGift(text);
  ads_text::split(text, ';');
  ads_text::parseInt(text);
  return 0;
}
