#pragma once
// The SDK's device service component. Each loaded scene brings one, which
// becomes GameHelper::Instance() when it is created.
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

class GameHelper : public engine::Component {
 public:
  // The registered live helper; null when none has been created or it is gone.
  static GameHelper* Instance() { return instance_.get(); }

  void onCreate() override;

  // Tracking-permission check, run whenever the level counter is stored.
  void requestIDFA();
  // The same check without a helper in the scene: read "lv_show_request_idfa"
  // (2 when absent); when it is at least 1 and equals the current level, store
  // -1 under it to mark the request done. No request is made on this platform.
  static void requestIDFABookkeeping();

  // Asks the platform for its in-app review flow; true when the call went
  // through. On the desktop the request is written to the log.
  bool appReview();

 private:
  inline static engine::Ref<GameHelper> instance_;
};
