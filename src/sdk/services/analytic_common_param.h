#pragma once
// Stored integer counters for analytics ("analy_pr_" keys, each 0 when absent).
// Instance() is the first one created while none is live (as FBHelper's).
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace vexra::sdk {

class AnalyticCommonParam : public engine::Component {
 public:
  static AnalyticCommonParam* Instance() { return instance_.get(); }

  void onCreate() override {
    if (!instance_) instance_ = this;
  }

  int countShowAdsFull() const { return get("analy_pr_countShowAdsFull"); }
  void setCountShowAdsFull(int v) { set("analy_pr_countShowAdsFull", v); }
  int countShowAdsGift() const { return get("analy_pr_countShowAdsGift"); }
  void setCountShowAdsGift(int v) { set("analy_pr_countShowAdsGift", v); }
  int spendMoneyBuySkin() const { return get("analy_pr_spendMoneyBuySkin"); }
  void setSpendMoneyBuySkin(int v) { set("analy_pr_spendMoneyBuySkin", v); }
  int selectCurrentGun() const { return get("analy_pr_selectCurrentGun"); }
  void setSelectCurrentGun(int v) { set("analy_pr_selectCurrentGun", v); }
  int spendMoneyBuyGun() const { return get("analy_pr_spendMoneyBuyGun"); }
  void setSpendMoneyBuyGun(int v) { set("analy_pr_spendMoneyBuyGun", v); }
  int totalEarnMoney() const { return get("analy_pr_totalEarnMoney"); }
  void setTotalEarnMoney(int v) { set("analy_pr_totalEarnMoney", v); }
  // Reads the gun spending (the only spending counter kept).
  int totalSpendMoney() const { return spendMoneyBuyGun(); }

  void LoadData() {}
  void saveData() {}

 private:
  static int get(const std::string& key);
  static void set(const std::string& key, int value);

  inline static engine::Ref<AnalyticCommonParam> instance_;
};

}  // namespace vexra::sdk
