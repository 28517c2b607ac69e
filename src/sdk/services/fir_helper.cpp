/*
 * Records events, rotates through a stored list of games to promote, and decides whether an update
 * prompt is due. Almost all lasting state sits in PlayerPrefsUtil: the click history, the package
 * to promote next and the update keys. onCreate prunes old clicks before a game is chosen, since
 * the choice looks at whether a package was clicked and not at when. A click is stored first, then
 * the next game is chosen, then the clicked one is opened through DeviceServices.
 */
#include "sdk/services/fir_helper.h"

#include <charconv>

#include <nlohmann/json.hpp>

#include "engine/assets/bounded_read.h"
#include "engine/assets/component_registry.h"
#include "engine/platform/analytics.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "sdk/base/app_config.h"
#include "sdk/base/player_prefs_util.h"
#include "sdk/base/sdk_util.h"
#include "sdk/services/device_services.h"
#include "sdk/services/fb_helper.h"
#include "sdk/services/update_game_controller.h"

namespace vexra::sdk {

namespace {

// Without a current world there is no analytics sink, and the event is dropped.
void record(const std::string& name, const std::map<std::string, std::string>& params) {
  if (engine::World* world = engine::World::current()) world->service<engine::Analytics>().customEvent(name, params);
}

// A missing key, a value that is not text or an entry that is not an object reads as "", so a
// malformed list entry cannot make the JSON library throw.
std::string member(const nlohmann::json& game, const char* key) {
  if (!game.is_object()) return "";
  auto it = game.find(key);
  return it != game.end() && it->is_string() ? it->get<std::string>() : "";
}

std::shared_ptr<PromoGameOb> promoFrom(const nlohmann::json& game) {
  auto promo = std::make_shared<PromoGameOb>();
  promo->name = member(game, "name");
  promo->pkg = member(game, "pkg");
  promo->appid = member(game, "appid");
  promo->icon = member(game, "icon");
  promo->link = member(game, "link");
  promo->des = member(game, "des");
  return promo;
}

// Minutes fit the int that the preferences store where milliseconds would not: 1700000000000 ms
// becomes 28333333.
int nowMinutes() { return static_cast<int>(SdkUtil::systemCurrentMiliseconds() / 60000); }

}  // namespace

// ---------------------------------------------------------------- events

void FIRhelper::logEvent(const std::string& title) {
  if (FBHelper* fb = FBHelper::Instance()) fb->logEvent(title);
  record(title, {});
  SdkUtil::logd("fir log1 event=" + title);
}

void FIRhelper::logEvent(const std::string& name, const std::string& parameter, int value) {
  if (FBHelper* fb = FBHelper::Instance()) fb->logEvent(name, parameter, value);
  record(name, {{parameter, std::to_string(value)}});
  SdkUtil::logd("fir log2 event=" + name);
}

void FIRhelper::logEvent(const std::string& name, const std::string& parameter, const std::string& value) {
  if (FBHelper* fb = FBHelper::Instance()) fb->logEvent(name, parameter, value);
  record(name, {{parameter, value}});
  SdkUtil::logd("fir log3 event=" + name);
}

void FIRhelper::setUserProperty(const std::string&, const std::string&) {}

void FIRhelper::InitializeFirebase() {}

// ---------------------------------------------------------------- lifecycle

void FIRhelper::onCreate() {
  // A later copy leaves before it touches the preferences, so a scene reload does not raise the
  // open count again.
  if (instance_ && instance_.get() != this) {
    world().destroy(&object());
    return;
  }
  instance_ = this;
  PlayerPrefsUtil& prefs = PlayerPrefsUtil::Instance();
  verapp = prefs.getInt("mem_verapp", AppConfig::verapp);
  isPostData = prefs.getInt("mem_post_data", 0);
  gcm_id = prefs.getString("get_gcm_id", "");
  prefs.setInt("count_open_show_ads_open", prefs.getInt("count_open_show_ads_open", 0) + 1);
  listOtherGame.clear();
  world().service<engine::Analytics>().customEvent("Login", {{"Login", "1"}});
  // This is what ends a click's exclusion: getGamePromo ignores the times in the click text, so a
  // package stays excluded until its entry is removed here.
  pruneOldClicks();
  listWaitLog.clear();
  world().keepOnLoad(&object());
}

void FIRhelper::onStart() {
  if (instance_.get() != this) return;
  SdkUtil::logd("fir Start 0");
  SdkUtil::logd("fir initInfo4Log 0");
  checkUpdate();
}

// ---------------------------------------------------------------- promotion

std::shared_ptr<PromoGameOb> FIRhelper::nextGamePromo() {
  gamePromoCurr.reset();
  return getGamePromo();
}

std::shared_ptr<PromoGameOb> FIRhelper::getGamePromo() {
  if (gamePromoCurr) return gamePromoCurr;
  PlayerPrefsUtil& prefs = PlayerPrefsUtil::Instance();
  const std::string list = prefs.getString("cf_my_game_promo", "");
  const std::string clicks = prefs.getString("mem_game_promo_click", "");
  // Even an empty list, {"games":[]}, has 12 characters, so a shorter text than 11 cannot hold
  // one.
  if (list.size() < 11) {
    gamePromoCurr.reset();
    return nullptr;
  }
  // The nesting is checked before parsing, and parsing runs with exceptions off, so both kinds of
  // bad text end as the same discarded value tested below.
  const nlohmann::json data = engine::jsonNestingError(list).empty() ? nlohmann::json::parse(list, nullptr, false)
                                                                     : nlohmann::json(nlohmann::json::value_t::discarded);
  if (data.is_discarded() || !data.is_object() || !data.contains("games") || !data["games"].is_array()) {
    SdkUtil::logW("getGamePromo: the promotion list is not readable");
    return nullptr;
  }
  const nlohmann::json& games = data["games"];
  const std::string next = prefs.getString("mem_game_will_promo", "");
  // An entry without a "pkg" counts as clicked, because searching for an empty text succeeds at
  // position 0, even in an empty history. Such an entry is never promoted.
  auto clicked = [&](const nlohmann::json& game) { return clicks.find(member(game, "pkg")) != std::string::npos; };

  const size_t n = games.size();
  size_t chosen = n, fallback = n;
  for (size_t i = 0; i < n; ++i) {
    if (clicked(games[i])) continue;
    // With a stored package the loop looks for that game and remembers the first unclicked one as
    // a fallback, for when the stored game has left the list or was clicked. Without one, the
    // first unclicked game is taken.
    if (next.size() > 4) {
      if (fallback == n) fallback = i;
      if (member(games[i], "pkg") == next) {
        chosen = i;
        break;
      }
    } else {
      chosen = i;
      break;
    }
  }
  if (chosen < n) {
    gamePromoCurr = promoFrom(games[chosen]);
    if (n >= 2) {
      // Looks for the game to promote after this one, starting behind it and wrapping round. With
      // 3 games and chosen 2 it tries 0, 1 and then 2, so the chosen game is stored again when the
      // others were clicked.
      for (size_t k = 1; k <= n; ++k) {
        const nlohmann::json& candidate = games[(chosen + k) % n];
        if (clicked(candidate)) continue;
        prefs.setString("mem_game_will_promo", member(candidate, "pkg"));
        break;
      }
    }
  } else if (fallback < n) {
    gamePromoCurr = promoFrom(games[fallback]);
  }
  return gamePromoCurr;
}

void FIRhelper::onClickPromoGame() {
  if (!gamePromoCurr) {
    SdkUtil::logd("onClickPromoGame: no game promoted");
    return;
  }
  PlayerPrefsUtil& prefs = PlayerPrefsUtil::Instance();
  // Entries are appended as ";pkg,time", so a first click gives a text such as
  // ";com.a,1700000000000". The empty piece before the first ";" is dropped by pruneOldClicks.
  prefs.setString("mem_game_promo_click", prefs.getString("mem_game_promo_click", "") + ";" + gamePromoCurr->pkg +
                                              "," + std::to_string(SdkUtil::systemCurrentMiliseconds()));
  // The clicked game is moved aside because getGamePromo fills gamePromoCurr with the next one
  // before the link is opened.
  std::shared_ptr<PromoGameOb> clickedGame = std::move(gamePromoCurr);
  gamePromoCurr.reset();
  logEvent("click_promo");
  // Must follow the storing of the click, or the same game could be chosen again.
  getGamePromo();
  DeviceServices* helper = DeviceServices::current();
  if (!helper) {
    SdkUtil::logE("onClickPromoGame: no GameHelper to open the game");
    return;
  }
  // A link shorter than 11 characters counts as absent, and the package's store page is opened
  // instead.
  if (clickedGame->link.size() >= 11) helper->gotoLink(clickedGame->link);
  else helper->gotoStore(clickedGame->pkg);
}

void FIRhelper::pruneOldClicks() {
  PlayerPrefsUtil& prefs = PlayerPrefsUtil::Instance();
  const std::string text = prefs.getString("mem_game_promo_click", "");
  if (text.empty()) return;
  const std::int64_t now = SdkUtil::systemCurrentMiliseconds();
  std::string kept;
  bool expired = false;
  size_t start = 0;
  // The start moves one past each separator and, after the last entry, one past the end, which
  // stops the loop. For "a,5;b,9" it goes 0, 4, 8 against a size of 7.
  while (start <= text.size()) {
    size_t end = text.find(';', start);
    if (end == std::string::npos) end = text.size();
    const std::string_view entry(text.data() + start, end - start);
    start = end + 1;
    const size_t comma = entry.find(',');
    if (comma == std::string_view::npos || comma == 0) continue;  // not "pkg,time": dropped
    const std::string_view time = entry.substr(comma + 1);
    std::int64_t at = 0;
    auto [ptr, ec] = std::from_chars(time.data(), time.data() + time.size(), at);
    // The number must fill the whole rest of the entry, so "a,12x" is dropped as unreadable.
    if (ec != std::errc() || ptr != time.data() + time.size() || time.empty()) continue;
    // An entry exactly 86400000 ms old is still kept; one millisecond more expires it.
    if (now - at > kClickExclusionMs) {
      expired = true;
      continue;
    }
    if (!kept.empty()) kept += ';';
    kept += entry;
  }
  if (expired) prefs.setString("mem_game_promo_click", kept);
}

// ---------------------------------------------------------------- update prompt

void FIRhelper::checkUpdate() {
  PlayerPrefsUtil& prefs = PlayerPrefsUtil::Instance();
  const int ver = prefs.getInt("update_ver", AppConfig::verapp);
  // A stored version below the running one means this program is already newer. An equal version,
  // which is also the default, goes on to the status test.
  if (ver < AppConfig::verapp) return;
  const int status = prefs.getInt("update_status", 0);
  if (status == 0) return;
  bool due = true;
  // Status 1 is the limited prompt: due when this version has not shown it yet, or more than 600
  // minutes after the last time. Shown at minute 1000, it is due again from 1601. Any other status
  // except 0 is due at every start.
  if (status == 1) {
    due = prefs.getInt("update_ver_show", 0) < AppConfig::verapp ||
          nowMinutes() - prefs.getInt("update_memtime_show", 0) > kUpdateRepeatMinutes;
  }
  if (!due) return;
  const std::string gameid = prefs.getString("update_gameid", "");
  const std::string link = prefs.getString("update_link", "");
  // The prompt needs somewhere to lead: an id of at least 4 characters or a link of at least 11.
  if (gameid.size() <= 3 && link.size() < 11) return;
  DeviceServices* helper = DeviceServices::current();
  UpdateGameController* prompt = helper ? helper->updatePrompt() : nullptr;
  if (prompt) {
    prompt->showUpdate(ver, status, gameid, link, prefs.getString("update_title", ""),
                       prefs.getString("update_des", ""));
  } else {
    SdkUtil::logW("checkUpdate: an update prompt is due but there is no prompt to show it");
  }
  // A status 1 prompt switches itself off here, so the 600 minutes matter only once update_status
  // has been set again.
  if (status == 1) {
    prefs.setInt("update_status", 0);
    prefs.setInt("update_ver_show", AppConfig::verapp);
    prefs.setInt("update_memtime_show", nowMinutes());
  }
}

}  // namespace vexra::sdk

DRAWGUARD_COMPONENT_AS(vexra::sdk::FIRhelper, "FIRhelper")
DRAWGUARD_COMPONENT_AS(vexra::sdk::FBHelper, "FBHelper")
