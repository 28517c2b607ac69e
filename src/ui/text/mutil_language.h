#pragma once
// The string table of the current language and the registry of the live
// localized text components, one per process.
//
// No table ships with the game: dicStringCurr stays empty, so a lookup
// gives the caller's default text with the letter-case rule applied. A key
// that the table holds would give the table's text instead.
#include <map>
#include <string>
#include <vector>

#include "engine/scene/ref.h"
#include "ui/text/type_text.h"

namespace engine {
class Text;
}
class TextMutil;

// A fixed name, spelled as outside users spell it: docs/fixed-names.md.
class MutilLanguage {
 public:
  // The language code that means no language has been chosen.
  static constexpr const char* langDefault = "default";
  // A default text that means "leave the label as it is".
  static constexpr const char* kKeepMarker = "0d0o";

  std::map<std::string, std::string> dicStringCurr;
  // A fixed name, spelled as outside users spell it: docs/fixed-names.md.
  std::string languageCode4mutil;
  // Registered components in registration order. Entries whose component is
  // gone read as absent and are skipped.
  std::vector<engine::Ref<TextMutil>> listTxt;

  // The one instance, made on first use.
  static MutilLanguage& Instance();

  // (Re)loads the table of the current language: there is none to load, so
  // both only log.
  void initRes();
  void reInitRes();

  // The table's text for `key`, else `defaulttxt`, with the case rule applied.
  static std::string getStringWithKey(const std::string& key, StateCapText stateCap, const std::string& defaulttxt);
  // Sets the label's text unless the label is absent or the text is the
  // keep marker "0d0o".
  static void setText(engine::Text* textui, const std::string& defaulttxt);
  static void setTextWithKey(engine::Text* textui, const std::string& key, const std::string& defaulttxt);

  // Remembers the choice under "mem_set_lang", reloads, then re-applies every
  // registered component in list order.
  void setLang(const std::string& lang);

  void add(TextMutil& text);
  // False when the component was not registered.
  bool remove(const TextMutil& text);

 private:
  MutilLanguage() = default;
};

// The case rule on a text; values outside the known rules leave it unchanged.
std::string applyCaseRule(const std::string& text, StateCapText stateCap);
