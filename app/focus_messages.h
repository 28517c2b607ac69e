#pragma once
// A phone's native side tells the ads bridge when the game goes to the
// background and comes back, and asks for an app-open ad on the way back;
// the window's focus (the desktop window's, the browser tab's) plays that
// part here, through the same message channel.
namespace engine {
class World;
}

void sendFocusMessagesToAds(engine::World& world);
