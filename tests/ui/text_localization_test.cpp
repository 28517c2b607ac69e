// Localized text: the letter-case rules, the keep marker, the text component
// on its label and the re-apply of every live component on a language change.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/log/log.h"
#include "engine/scene/world.h"
#include "engine/store/settings.h"
#include "engine/ui/text.h"
#include "support/temp_dir.h"
#include "ui/text/mutil_language.h"
#include "ui/text/text_mutil.h"

namespace {

TEST(TextCaseRules, DefaultTextThroughEveryRule) {
  struct Case {
    std::string text;
    StateCapText rule;
    std::string expected;
  } cases[] = {
      {"hELLO wORLD", StateCapText::FirstCapOnly, "Hello world"},
      {"hELLO wORLD", StateCapText::FirstCap, "HELLO wORLD"},
      {"hELLO wORLD", StateCapText::AllCap, "HELLO WORLD"},
      {"hELLO wORLD", StateCapText::AllLow, "hello world"},
      {"hELLO wORLD", StateCapText::None, "hELLO wORLD"},
      {"hELLO wORLD", static_cast<StateCapText>(7), "hELLO wORLD"},
      {"a", StateCapText::FirstCap, "A"},
      {"a", StateCapText::FirstCapOnly, "A"},
      {"", StateCapText::FirstCap, ""},
      {"", StateCapText::FirstCapOnly, ""},
      // Letters beyond ASCII follow the culture's rules, and a multi-byte first letter stays whole.
      {"élan VITAL", StateCapText::FirstCapOnly, "Élan vital"},
      {"straße", StateCapText::AllCap, "STRAßE"},
      {"ÇA VA", StateCapText::AllLow, "ça va"},
      {"über", StateCapText::FirstCap, "Über"},
      {"привет", StateCapText::AllCap, "ПРИВЕТ"},
      // Bytes that are not UTF-8 pass through as they are.
      {"ab\xff" "cd", StateCapText::AllCap, "AB\xff" "CD"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MutilLanguage::getStringWithKey("any key", c.rule, c.text), c.expected)
        << c.text << " rule " << static_cast<int>(c.rule);
}

class TextMutilTest : public ::testing::Test {
 protected:
  void frame() { world.frame(1.0f / 60); }

  // An inactive label object with a text component, ready to be filled and woken.
  TextMutil& label(const std::string& name, const std::string& shown, engine::Object* parent = nullptr) {
    engine::Object* o = world.createObject(name, parent);
    o->setActive(false);
    o->addComponent<engine::Text>()->text = shown;
    return *o->addComponent<TextMutil>();
  }
  static std::string shown(const TextMutil& t) { return t.object().getComponent<engine::Text>()->text; }
  static size_t registered(const TextMutil& t) {
    size_t n = 0;
    for (const auto& ref : MutilLanguage::Instance().listTxt) n += ref.get() == &t;
    return n;
  }

  testing_support::TempDir dir;
  engine::World world{{.assetRoot = dir.path(), .dataDir = dir.path()}};
  engine::LogCapture log{world.log()};
};

TEST_F(TextMutilTest, SetTextLeavesTheLabelForTheKeepMarkerOrNoLabel) {
  engine::Object* o = world.createObject("Label");
  auto* text = o->addComponent<engine::Text>();
  text->text = "before";
  MutilLanguage::setText(text, "0d0o");
  EXPECT_EQ(text->text, "before");
  MutilLanguage::setTextWithKey(text, "key", "after");
  EXPECT_EQ(text->text, "after");
  MutilLanguage::setText(nullptr, "ignored");  // no label: nothing to do, no crash
}

TEST_F(TextMutilTest, AppliesItsKeyBeforeTheFirstFrameAndRegisters) {
  TextMutil& title = label("Title", "shop items");
  title.key = "shop_title";
  title.stateCap = StateCapText::AllCap;
  title.object().setActive(true);
  EXPECT_TRUE(title.isView);
  EXPECT_EQ(shown(title), "shop items") << "set before the first frame, not at creation";
  EXPECT_EQ(registered(title), 0u);
  frame();
  // No string table ships: the label's own text stands in, with the rule applied.
  EXPECT_EQ(shown(title), "SHOP ITEMS");
  EXPECT_EQ(registered(title), 1u);
  title.object().setActive(false);
  EXPECT_FALSE(title.isView);
}

TEST_F(TextMutilTest, EmptyKeyOrNoLabelOfTheKindChangesNothing) {
  TextMutil& blank = label("Blank", "keep me");
  blank.stateCap = StateCapText::AllCap;
  blank.object().setActive(true);
  frame();
  EXPECT_FALSE(blank.setText());
  EXPECT_EQ(shown(blank), "keep me");

  // Text placed in the 3D scene is a kind this toolkit has no label for.
  TextMutil& mesh = label("Mesh", "keep me too");
  mesh.typeText = TypeText::Text_Mesh_pro;
  mesh.stateCap = StateCapText::AllCap;
  mesh.object().setActive(true);
  EXPECT_FALSE(mesh.setText("key"));
  EXPECT_EQ(shown(mesh), "keep me too");

  engine::Object* bare = world.createObject("Bare");
  EXPECT_FALSE(bare->addComponent<TextMutil>()->setText("key"));
}

TEST_F(TextMutilTest, SetOnAwakeAppliesAtCreation) {
  TextMutil& early = label("Early", "now");
  early.key = "k";
  early.stateCap = StateCapText::FirstCap;
  early.setOnAwake = true;
  early.setOnStart = false;
  early.object().setActive(true);
  EXPECT_EQ(shown(early), "Now");
}

TEST_F(TextMutilTest, SetLangStoresTheChoiceAndReappliesLiveComponentsInOrder) {
  TextMutil& a = label("A", "first");
  TextMutil& b = label("B", "second");
  for (TextMutil* t : {&a, &b}) {
    t->key = "k";
    t->object().setActive(true);
  }
  frame();
  // Changing the rule shows on the next language change.
  a.stateCap = StateCapText::AllCap;
  b.stateCap = StateCapText::FirstCap;
  log.clear();
  MutilLanguage::Instance().setLang("vi");
  EXPECT_EQ(world.service<engine::Settings>().getString("mem_set_lang", ""), "vi");
  EXPECT_TRUE(log.contains("mysdk: mutil lang initRes 0"));
  EXPECT_EQ(shown(a), "FIRST");
  EXPECT_EQ(shown(b), "Second");

  // A destroyed component leaves the list and is not touched again.
  world.destroy(&b.object());
  frame();
  const auto& list = MutilLanguage::Instance().listTxt;
  EXPECT_TRUE(std::all_of(list.begin(), list.end(), [](const auto& ref) { return bool(ref); }));
  EXPECT_EQ(registered(a), 1u);
  MutilLanguage::Instance().setLang("en");
  EXPECT_EQ(shown(a), "FIRST");
}

TEST_F(TextMutilTest, ReloadLogsOnly) {
  MutilLanguage::Instance().reInitRes();
  EXPECT_TRUE(log.contains("mysdk: mutil lang reInitRes 0"));
  EXPECT_TRUE(MutilLanguage::Instance().dicStringCurr.empty());
}

}  // namespace
