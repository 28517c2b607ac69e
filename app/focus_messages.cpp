/*
 * Connects the window's focus callbacks to the ads bridge. Losing focus sends one message;
 * regaining it sends two, the return to the foreground before the request for an ad. Each callback
 * keeps its own copy of the channel variable.
 */
#include "focus_messages.h"

#include "engine/platform/native_bridge.h"
#include "engine/platform/window/window.h"
#include "engine/scene/world.h"

void sendFocusMessagesToAds(engine::World& world) {
  constexpr const char* kAdsBridge = "MyAdsHelperBridge";
  auto& window = world.service<engine::Window>();
  auto channel = world.service<engine::NativeHost>().channel();
  window.onFocusLost([channel] { channel->send(kAdsBridge, "gameIsResignActive", ""); });
  window.onFocusGained([channel] {
    channel->send(kAdsBridge, "gameIsBecomeActive", "");
    channel->send(kAdsBridge, "showOpenAds", "");
  });
}
