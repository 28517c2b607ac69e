#pragma once
// Sets the label on its own object from a text key, with a letter-case rule.
//
// The interface toolkit has one label kind, engine::Text: it serves both
// interface kinds (Text_UI, Text_Mesh_pro_ui). There is no text placed in the
// 3D scene, so Text_Mesh_pro finds no label and sets nothing.
//
// A key the string table does not hold shows the label's own text from the
// scene (kept from the first time the key is applied), with the case rule
// applied; so a label never turns blank for lack of a table entry.
//
// Registered with MutilLanguage before its first frame (after its own text
// was set), so a language change re-applies it; unregistered when destroyed.
#include <optional>
#include <string>

#include "engine/assets/fields.h"
#include "engine/scene/component.h"
#include "ui/text/type_text.h"

namespace engine {
class Text;
}

// A fixed name, spelled as outside users spell it: docs/fixed-names.md.
class TextMutil : public engine::Component {
 public:
  std::string key;  // empty: the label is left alone
  TypeText typeText = TypeText::Text_UI;
  StateCapText stateCap = StateCapText::None;
  bool isView = false;  // true while enabled
  bool setOnStart = true;
  bool setOnAwake = false;

  void fields(engine::Fields& f) override {
    f("key", key)("typeText", typeText)("stateCap", stateCap)("setOnStart", setOnStart)("setOnAwake", setOnAwake);
  }

  void onCreate() override;
  void onStart() override;
  void onEnable() override { isView = true; }
  void onDisable() override { isView = false; }
  void onDestroy() override;

  // Applies the key to the label. False, with the label unchanged, for an
  // empty key or when no label of the kind sits on this object.
  bool setText();
  bool setText(const std::string& newKey);

 private:
  engine::Text* label() const;
  std::optional<std::string> sceneText_;
};
