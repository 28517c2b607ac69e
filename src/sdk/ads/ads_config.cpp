/*
 * Turns the stored settings and configuration texts of the ads into typed fields and back. Loading
 * reads each key with the present field value or a default text as the fallback; the parse
 * functions then change only what a text names. Values that do not read are logged and skipped, so
 * a bad text cannot stop the rest from being applied. Parsing changes memory alone: the save
 * functions have to be called for a change to outlast the process.
 */
#include "sdk/ads/ads_config.h"

#include <limits>

#include "engine/scene/world.h"
#include "sdk/ads/ads_device.h"
#include "sdk/ads/ads_text.h"
#include "sdk/base/log_lines.h"
#include "sdk/base/player_prefs_util.h"
#include "sdk/base/stored_settings.h"

using vexra::sdk::plainLine;
using vexra::sdk::printable;
using vexra::sdk::PlayerPrefsUtil;

namespace {

// Keeps the order of the items and does not remove duplicates: "3,x,0" gives 3, 0 and one log line
// for x. The result is empty when no item reads.
std::vector<int> numbers(const std::string& items, const char* what) {
  std::vector<int> out;
  for (const std::string& item : ads_text::split(items, ','))
    if (auto n = ads_text::parseInt(item)) out.push_back(*n);
    else plainLine(std::string("mysdk: ") + what + " skips entry=" + printable(item));
  return out;
}

void parseStep(const std::string& text, std::vector<int>& circle, std::vector<int>& re, const char* what) {
  if (text.empty()) return;
  plainLine(std::string("mysdk: ") + what + "=" + printable(text));
  for (const std::string& piece : ads_text::split(text, '#')) {
    // A list is replaced as a whole, even by an empty one: "cir:x" leaves the rotation with no
    // entries. The load function checks for that after parsing.
    if (piece.starts_with("cir:")) circle = numbers(piece.substr(4), what);
    else if (piece.starts_with("re:")) re = numbers(piece.substr(3), what);
  }
}

// A whole number of a configuration text into `field`; a text that does not
// read (or overflows once scaled) leaves the field as it was.
void setNumber(int& field, const std::string& text, long long scale, const char* what) {
  // The product is formed in long long so that the range test sees the true value. With scale
  // 1000, "45" is stored as 45000, while "3000000" would give 3000000000, above the int maximum of
  // 2147483647, and is skipped.
  const auto n = ads_text::parseInt(text);
  const long long scaled = n ? static_cast<long long>(*n) * scale : 0;
  if (!n || scaled > std::numeric_limits<int>::max() || scaled < std::numeric_limits<int>::min()) {
    plainLine(std::string("mysdk: ") + what + " skips value=" + printable(text));
    return;
  }
  field = static_cast<int>(scaled);
}

// Two empty lists give an empty text, which is not written, so the order stored earlier stays in
// force.
void saveStep(const char* key, const std::vector<int>& circle, const std::vector<int>& re) {
  const std::string text = ObjectAdsCf::stepToString(circle, re);
  if (!text.empty()) PlayerPrefsUtil::Instance().setString(key, text);
}

}  // namespace

// The given code is only a fallback: a stored "cf_countrycode" replaces it during the load.
ObjectAdsCf::ObjectAdsCf(const std::string& code) : countrycode(code) { loadFromPlayerPrefs(); }

void ObjectAdsCf::loadFromPlayerPrefs() {
  PlayerPrefsUtil& prefs = PlayerPrefsUtil::Instance();
  // The present value is passed as the default, here and for the numbers below, so a missing key
  // leaves the field unchanged.
  countrycode = prefs.getString("cf_countrycode", countrycode);
  countWaitSplash = prefs.getInt("cf_wait_splash", countWaitSplash);
  typeBanner = prefs.getInt("cf_typeBanner", typeBanner);
  parSerStepBN(prefs.getString("cf_step_banner", defaultStepBanner));
  // A stored text without one readable entry would leave the format with no adapter at all, so the
  // default order is parsed instead. The interstitial and rewarded orders get the same second try;
  // the native order does not.
  if (bnStepShowCircle.empty() && bnStepShowRe.empty()) parSerStepBN(defaultStepBanner);
  parSerStepNative(prefs.getString("cf_step_native", defaultStepNative));
  fullTotalOfday = prefs.getInt("cf_fullTotalOfday", fullTotalOfday);
  fullLevelStart = prefs.getInt("cf_fullLevelStart", fullLevelStart);
  fullDefaultNumover = prefs.getInt("cf_fulldefaultnumover", fullDefaultNumover);
  // A missing key gives an empty text, which empties the interval list.
  parserIntervalnumoverfull(prefs.getString("cf_fullNumover", ""));
  fullDeltatime = prefs.getInt("cf_fullDeltatime", fullDeltatime);
  typeLoadStart = prefs.getInt("cf_type_full_start", typeLoadStart);
  parSerStepFull(prefs.getString("cf_step_full", defaultStepFull));
  if (fullStepShowCircle.empty() && fullStepShowRe.empty()) parSerStepFull(defaultStepFull);
  giftTotalOfday = prefs.getInt("cf_giftTotalOfday", giftTotalOfday);
  giftDeltatime = prefs.getInt("cf_giftDeltatime", giftDeltatime);
  parSerStepGift(prefs.getString("cf_step_gift", defaultStepGift));
  if (giftStepShowCircle.empty() && giftStepShowRe.empty()) parSerStepGift(defaultStepGift);
}

void ObjectAdsCf::saveAllConfig() const {
  engine::Settings::Batch oneCommit(storedSettings());  // sixteen keys, one write
  PlayerPrefsUtil::Instance().setInt("cf_wait_splash", countWaitSplash);
  saveBNConfig();
  saveFullConfig();
  saveGiftConfig();
}

// After a load on a low-memory device the rotation holds just adapter 0, so "cir:0" is what gets
// stored over the earlier order.
void ObjectAdsCf::saveBNConfig() const { saveStep("cf_step_banner", bnStepShowCircle, bnStepShowRe); }

void ObjectAdsCf::saveFullConfig() const {
  PlayerPrefsUtil& prefs = PlayerPrefsUtil::Instance();
  prefs.setInt("cf_fullTotalOfday", fullTotalOfday);
  prefs.setInt("cf_fullLevelStart", fullLevelStart);
  prefs.setInt("cf_fulldefaultnumover", fullDefaultNumover);
  prefs.setString("cf_fullNumover", listIntervaltoString());
  prefs.setInt("cf_fullDeltatime", fullDeltatime);
  prefs.setInt("cf_type_full_start", typeLoadStart);
  saveStep("cf_step_full", fullStepShowCircle, fullStepShowRe);
}

void ObjectAdsCf::saveGiftConfig() const {
  PlayerPrefsUtil& prefs = PlayerPrefsUtil::Instance();
  prefs.setInt("cf_giftTotalOfday", giftTotalOfday);
  prefs.setInt("cf_giftDeltatime", giftDeltatime);
  saveStep("cf_step_gift", giftStepShowCircle, giftStepShowRe);
}

void ObjectAdsCf::parSerStepBN(const std::string& text) {
  // Tested before the memory rule: otherwise an empty text, which must change nothing, would
  // become "cir:0" on a low-memory device.
  if (text.empty()) return;
  // The replacement text has no "re:" piece, so the fallback list keeps its content.
  parseStep(changeTypeBanner() ? "cir:0" : text, bnStepShowCircle, bnStepShowRe, "parSerStepBN");
}

void ObjectAdsCf::parSerStepFull(const std::string& text) {
  parseStep(text, fullStepShowCircle, fullStepShowRe, "parSerStepFull");
}

void ObjectAdsCf::parSerStepGift(const std::string& text) {
  parseStep(text, giftStepShowCircle, giftStepShowRe, "parSerStepGift");
}

void ObjectAdsCf::parSerStepNative(const std::string& text) {
  if (text.empty()) return;
  plainLine("mysdk: parSerStepNative=" + printable(text));
  nativeStepShow = numbers(text, "parSerStepNative");
}

bool ObjectAdsCf::changeTypeBanner() {
  const long long memory = AdsDevice::systemMemoryMb();
  plainLine("mysdk: systemMemorySize=" + std::to_string(memory));
  plainLine("mysdk: graphicsMemorySize=" + std::to_string(AdsDevice::graphicsMemoryMb()));
  // Exactly 3000 MB is not low, 2999 MB is. Memory that could not be read is reported as 0 and
  // therefore counts as low.
  if (memory >= kLowMemoryMb) return false;
  plainLine("mysdk: Android changeTypeBanner to static banner");
  return true;
}

void ObjectAdsCf::parserIntervalnumoverfull(const std::string& text) {
  // Cleared before the test for empty text, so unlike a step string an empty interval string
  // removes what was there.
  listIntervalShow.clear();
  if (text.empty()) return;
  for (const std::string& piece : ads_text::split(text, ';', true)) {
    IntervalLevelShowfull interval(piece);
    // A negative deltal4Show marks an interval that did not read; it is dropped and the others are
    // kept.
    if (interval.deltal4Show >= 0) listIntervalShow.push_back(interval);
    else plainLine("mysdk: parserIntervalnumoverfull skips interval=" + printable(piece));
  }
}

// Writes the form parserIntervalnumoverfull reads, with ";" between intervals and none at the
// ends. An empty list gives "", which saveFullConfig stores, so that removed intervals stay
// removed.
std::string ObjectAdsCf::listIntervaltoString() const {
  std::string out;
  for (size_t i = 0; i < listIntervalShow.size(); ++i) out += (i ? ";" : "") + listIntervalShow[i].toString();
  return out;
}

// Applies the pieces from left to right, so a later piece of the same kind wins, and fields
// without a piece keep their values. "del:45" sets fullDeltatime to 45000. "step:cir:3,1#re:0"
// loses only its first five characters, and "cir:3,1#re:0" goes on to the step parser. Pieces with
// another prefix are ignored without a log line.
void ObjectAdsCf::parConfigFull(const std::string& config) {
  for (const std::string& piece : ads_text::split(config, '&')) {
    if (piece.starts_with("to:")) setNumber(fullTotalOfday, piece.substr(3), 1, "parConfigFull");
    else if (piece.starts_with("lv:")) setNumber(fullLevelStart, piece.substr(3), 1, "parConfigFull");
    else if (piece.starts_with("ov:")) parserIntervalnumoverfull(piece.substr(3));
    else if (piece.starts_with("del:")) setNumber(fullDeltatime, piece.substr(4), 1000, "parConfigFull");
    else if (piece.starts_with("typestart:")) setNumber(typeLoadStart, piece.substr(10), 1, "parConfigFull");
    else if (piece.starts_with("step:")) parSerStepFull(piece.substr(5));
  }
}

// Works as parConfigFull does, but the level, interval and start-type pieces have no meaning here
// and are passed over.
void ObjectAdsCf::parConfigGift(const std::string& config) {
  for (const std::string& piece : ads_text::split(config, '&')) {
    if (piece.starts_with("to:")) setNumber(giftTotalOfday, piece.substr(3), 1, "parConfigGift");
    else if (piece.starts_with("del:")) setNumber(giftDeltatime, piece.substr(4), 1000, "parConfigGift");
    else if (piece.starts_with("step:")) parSerStepGift(piece.substr(5));
  }
}

std::string ObjectAdsCf::stepToString(const std::vector<int>& circle, const std::vector<int>& re) {
  std::string out;
  if (!circle.empty()) out = "cir:" + ads_text::join(circle);
  // The "#" is needed only when a rotation piece precedes. A list left out here is not emptied
  // when the text is read back: the parser keeps whatever that list held.
  if (!re.empty()) out += (out.empty() ? "re:" : "#re:") + ads_text::join(re);
  return out;
}
