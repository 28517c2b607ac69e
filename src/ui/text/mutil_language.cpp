/*
 * Turns a key and a default text into what a label shows, and re-applies the registered components
 * when the language is set. A lookup reads the one instance's map and passes the result through
 * the case rule. setLang stores the choice, runs the load step and then walks the list, whose
 * components come back here through getStringWithKey. Components add themselves when they start
 * and are removed when destroyed.
 */
#include "ui/text/mutil_language.h"

#include <algorithm>

#include "engine/ui/text.h"
#include "sdk/base/device_identity.h"
#include "sdk/base/player_prefs_util.h"
#include "sdk/base/sdk_util.h"
#include "ui/text/culture_case.h"
#include "ui/text/text_mutil.h"

using vexra::sdk::SdkUtil;

namespace {

// The table loads when the device helper has fixed the language and reloads
// when the country's arrival may have changed it.
[[maybe_unused]] const auto languageSubscription = vexra::sdk::DeviceIdentity::languageChanged().add([](bool first) {
  if (first) MutilLanguage::Instance().initRes();
  else MutilLanguage::Instance().reInitRes();
});

}  // namespace

std::string applyCaseRule(const std::string& text, StateCapText stateCap) {
  switch (stateCap) {
    case StateCapText::FirstCap:
      return cultureUpperFirst(text);
    // Lower-casing has to come first, or it would undo the capital: "hELLO" becomes "hello" and
    // then "Hello", while FirstCap alone gives "HELLO".
    case StateCapText::FirstCapOnly:
      return cultureUpperFirst(cultureLower(text));
    case StateCapText::AllCap:
      return cultureUpper(text);
    case StateCapText::AllLow:
      return cultureLower(text);
    case StateCapText::None:
      break;
  }
  return text;
}

MutilLanguage& MutilLanguage::Instance() {
  static MutilLanguage instance;
  return instance;
}

void MutilLanguage::initRes() { SdkUtil::logd("mutil lang initRes 0"); }

void MutilLanguage::reInitRes() { SdkUtil::logd("mutil lang reInitRes 0"); }

std::string MutilLanguage::getStringWithKey(const std::string& key, StateCapText stateCap,
                                            const std::string& defaulttxt) {
  // find leaves the table unchanged on a miss, so looking up an unknown key adds no entry.
  const auto& table = Instance().dicStringCurr;
  const auto it = table.find(key);
  // A key held with an empty text counts as found and gives that empty text, not the default. The
  // case rule applies to the default as well.
  return applyCaseRule(it != table.end() ? it->second : defaulttxt, stateCap);
}

void MutilLanguage::setText(engine::Text* textui, const std::string& defaulttxt) {
  if (textui && defaulttxt != kKeepMarker) textui->text = defaulttxt;
}

void MutilLanguage::setTextWithKey(engine::Text* textui, const std::string& /*key*/, const std::string& defaulttxt) {
  setText(textui, defaulttxt);
}

void MutilLanguage::setLang(const std::string& lang) {
  vexra::sdk::PlayerPrefsUtil::Instance().setString("mem_set_lang", lang);
  // Runs before the walk below, so that the components read the table as this call leaves it.
  initRes();
  // A copy: re-applying a text must not be upset by a component that
  // registers or leaves meanwhile.
  const std::vector<engine::Ref<TextMutil>> texts = listTxt;
  for (const auto& ref : texts)
    if (TextMutil* text = ref.get()) text->setText();
}

void MutilLanguage::add(TextMutil& text) {
  // Dropping the dead entries at each registration keeps the list from growing across scene
  // reloads. Duplicates are not checked for: a component added twice is re-applied twice, and
  // remove takes out both entries.
  std::erase_if(listTxt, [](const engine::Ref<TextMutil>& r) { return !r; });
  listTxt.emplace_back(&text);
}

bool MutilLanguage::remove(const TextMutil& text) {
  const auto before = listTxt.size();
  std::erase_if(listTxt, [&](const engine::Ref<TextMutil>& r) { return !r || r.get() == &text; });
  return listTxt.size() < before;
}
