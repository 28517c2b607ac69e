#pragma once
// The SDK's analytics and cross-promotion component: one live instance for
// the whole run (the first is kept across scene loads, later copies remove
// their object). Custom events go to the engine's analytics sink (no remote
// analytics service is called in this system). It counts program opens
// ("count_open_show_ads_open"), chooses the maker's game to promote from the
// stored list "cf_my_game_promo" (rotating through it, skipping games clicked
// within the last day, "mem_game_promo_click"), and checks for an update
// prompt before its first frame ("update_*" keys).
//
// The promotion list is {"games": [{"name", "pkg", "appid", "icon", "link",
// "des"}, ...]}; a text that is not such an object yields no promotion.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace engine {
class RectTransform;
}

namespace vexra::sdk {

struct PromoGameOb {
  std::string name, pkg, appid, icon, link, des;
};

struct OtherGameModel {
  std::string avatar, link, name;
  engine::Ref<engine::RectTransform> uiItem;
  int value = 0;
};

// An event waiting for the analytics service.
struct QueueLogFir {
  std::string nameevent;
  std::string paramName;
  int vaInt = -1000000;  // no integer value
  std::string vaString;
};

// A fixed name, spelled as outside users spell it: docs/fixed-names.md.
class FIRhelper : public engine::Component {
 public:
  static constexpr std::int64_t kClickExclusionMs = 86400000;  // one day
  static constexpr int kUpdateRepeatMinutes = 600;

  static FIRhelper* Instance() { return instance_.get(); }

  int verapp = 101;
  int isPostData = 0;
  std::vector<OtherGameModel> listOtherGame;
  std::string gcm_id;
  std::shared_ptr<PromoGameOb> gamePromoCurr;
  inline static std::vector<QueueLogFir> listWaitLog;

  void onCreate() override;
  void onStart() override;

  // Custom events: the name alone or with one parameter. Each is handed to
  // FBHelper when one is live (it does nothing) and recorded with the engine's
  // analytics sink, then logged "mysdk: fir log<1|2|3> event=<name>".
  static void logEvent(const std::string& title);
  static void logEvent(const std::string& name, const std::string& parameter, int value);
  static void logEvent(const std::string& name, const std::string& parameter, const std::string& value);
  static void setUserProperty(const std::string& name, const std::string& property);
  static void InitializeFirebase();

  // Clears the current choice, then chooses again.
  std::shared_ptr<PromoGameOb> nextGamePromo();
  // The current choice, or a new one from the list; null when there is none.
  std::shared_ptr<PromoGameOb> getGamePromo();
  // Records the click, chooses the next game and opens the clicked one.
  void onClickPromoGame();

  // Drops clicks older than a day (and entries that do not read as
  // "pkg,time"); stores the text only when a click expired.
  static void pruneOldClicks();
  // Shows the update prompt when the update keys make it due.
  void checkUpdate();

 private:
  inline static engine::Ref<FIRhelper> instance_;
};

}  // namespace vexra::sdk
