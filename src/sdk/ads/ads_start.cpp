/*
 * Gives the Start.io adapter its own log text for three refused operations and leaves all other
 * lines to AdsDisabled.
 */
#include "sdk/ads/ads_start.h"

std::string AdsStart::line(Line which, bool flag) const {
  switch (which) {
    case Line::TryLoadBanner: return "start RequestBanner not enable";
    case Line::ShowNative: return "start tryLoadBanner not enable";
    case Line::TryLoadGift: return "start tryloadGift not enbale";
    default: return AdsDisabled::line(which, flag);
  }
}
