#pragma once
// TEMPORARY stand-in for the ads controller, until the controller itself
// arrives: it offers only the region selection that the device helper calls
// at its first frame and again when the device's country arrives. With no
// region configurations loaded, every country falls back to the "default"
// region, and the selection only writes the controller's log lines:
//   "ads helper cf ads=<country>"  then  "ads helper cf2 ads=default"
// The controller that replaces this keeps the class name and Instance().
#include <string>

class AdsHelper {
 public:
  // The one stand-in; never null, so callers need not test for it.
  static AdsHelper* Instance();

  void configWithRegion();

  // The country of the last selection (for inspection).
  const std::string& lastCountry() const { return lastCountry_; }

 private:
  std::string lastCountry_;
};
