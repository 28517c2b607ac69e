#pragma once
// The loss screen, shown during the lose sequence's wait: "LEVEL FAILED",
// what happened in words, and a try-again button that ends the wait at once
// through the sequence's own ending (the loss counted once, the fade, the
// reload).
#include <string>

#include "engine/assets/fields.h"
#include "engine/scene/component.h"
#include "engine/ui/text.h"

class LoseUI : public engine::Component {
 public:
  engine::Ref<engine::Text> causeText;  // what happened, e.g. "Stung by a bee!"

  void fields(engine::Fields& f) override { f("causeText", causeText); }

  // Shows the screen with `wording` as what happened.
  void Show(const std::string& wording);
  // Ends the lose sequence's wait now; the same level is played again.
  void OnButtonTryAgain();
  // Plays the same level again at once, without counting the loss.
  void OnButtonNoThanks();
};
