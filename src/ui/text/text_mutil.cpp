/*
 * Writes the text for a key onto the label beside it, at creation, at start or when MutilLanguage
 * walks its list.
 */
#include "ui/text/text_mutil.h"

#include "engine/assets/component_registry.h"
#include "engine/scene/object.h"
#include "engine/ui/text.h"
#include "ui/text/mutil_language.h"

DRAWGUARD_COMPONENT(TextMutil)

void TextMutil::onCreate() {
  if (setOnAwake) setText();
}

void TextMutil::onStart() {
  if (setOnStart) setText();
  MutilLanguage::Instance().add(*this);
}

void TextMutil::onDestroy() { MutilLanguage::Instance().remove(*this); }

engine::Text* TextMutil::label() const {
  switch (typeText) {
    case TypeText::Text_UI:
    case TypeText::Text_Mesh_pro_ui:
      return object().getComponent<engine::Text>();
    case TypeText::Text_Mesh_pro:
      break;
  }
  return nullptr;
}

bool TextMutil::setText() {
  if (key.empty()) return false;
  engine::Text* text = label();
  if (!text) return false;
  // Captured before the first write, because afterwards the label holds a text already looked up
  // and cased. With scene text "Play", changing AllCap to FirstCap later gives "Play" again, not
  // "PLAY".
  if (!sceneText_) sceneText_ = text->text;
  text->text = MutilLanguage::getStringWithKey(key, stateCap, *sceneText_);
  return true;
}

bool TextMutil::setText(const std::string& newKey) {
  // The key is kept even if no label is found, so later calls use it.
  key = newKey;
  return setText();
}
