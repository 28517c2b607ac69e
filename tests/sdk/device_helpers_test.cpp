// The device and store helpers: GameHelper's start-up (device id, language,
// country and advertising id, with the plugin-thread hand-off), vibration,
// links, sharing and review; SdkUtil's formats; CountryCodeUtil; FileHandler.
#include "sdk/device/game_helper.h"

#include <gtest/gtest.h>

#include <regex>

#include "engine/platform/native_bridge.h"
#include "engine/platform/screen.h"
#include "engine/scene/object.h"
#include "engine/thread/background_tasks.h"
#include "sdk/ads/ads_helper.h"
#include "sdk/services/country_code_util.h"
#include "sdk/services/file_handler.h"
#include "sdk_test_world.h"

namespace {

using vexra::sdk::CountryCodeUtil;
using vexra::sdk::SdkUtil;

// Stands in for the plugin's DeviceUtil with fixed answers, given off the
// main thread as the real one does; puts the desktop class back afterwards.
class FakeDeviceUtil {
 public:
  // Both texts are captured by value, because the factory stays registered and builds devices
  // after this constructor has returned.
  FakeDeviceUtil(std::string language, std::string country) {
    engine::NativeClass fake;
    fake.construct = [language, country](const engine::NativeArgs& args) {
      // The second constructor argument is the callback object that later receives the device's
      // answers.
      return engine::NativeResult::success(
          engine::NativeObjectRef(std::make_shared<Device>(language, country, engine::argObject(args, 1))));
    };
    // registerClass returns the class that held the name before, and the destructor puts it back.
    // One must have been registered already, since the destructor uses it without a check.
    previous_ = engine::NativeBridge::registerClass(vexra::plugin::Android::DeviceUtilClient::DeviceUtilName, fake);
  }
  ~FakeDeviceUtil() {
    engine::NativeBridge::registerClass(vexra::plugin::Android::DeviceUtilClient::DeviceUtilName, *previous_);
  }

 private:
  class Device : public engine::NativeObject {
   public:
    Device(std::string language, std::string country, engine::NativeObjectRef callback)
        : NativeObject("fake"), language_(std::move(language)), country_(std::move(country)), callback_(callback) {}
    // Only the language is returned directly. Any other method returns success at once with no
    // value, and its answer follows through the callback: the country for getCountryCode, the
    // fixed id for everything else.
    engine::NativeResult call(std::string_view method, const engine::NativeArgs&) override {
      if (method == "getLanguageCode") return engine::NativeResult::success(language_);
      const std::string answer = method == "getCountryCode" ? country_ : "fake-ads-id";
      // The task holds its own copies of the callback and the answer, as it may run after this
      // call has returned.
      answers_.post([callback = callback_, answer] { callback->call("ongetCountry", {answer}); });
      return engine::NativeResult::success();
    }

   private:
    std::string language_, country_;
    engine::NativeObjectRef callback_;
    engine::BackgroundTasks answers_;
  };
  std::optional<engine::NativeClass> previous_;
};

class GameHelperTest : public sdk_test::SdkTestWorld {
 protected:
  GameHelper* makeHelper() { return world.createObject("GameHelper")->addComponent<GameHelper>(); }
  // The marker tells a key that was never written from one stored as an empty text; some tests
  // depend on that difference.
  std::string stored(const char* key) { return settings().getString(key, "<absent>"); }
};

TEST_F(GameHelperTest, StartUpLanguageRules) {
  struct Case {
    const char* storedLanguage;  // nullptr: absent
    const char* storedCountry;
    const char* locale;
    const char* language;      // after creation
    const char* storedAfter;   // "mem_languageCode" after creation
    bool asksDevice;
  };
  // A stored language other than "en" or "default" is taken as it is, without asking the device.
  // In the third row the device says "en" and no country is known, so the helper uses "default"
  // while "en" is still what gets stored. In the second row the stored country vn gives "vi", but
  // again only the device's answer is stored.
  const Case cases[] = {
      {nullptr, nullptr, "vi_VN.UTF-8", "vi", "vi", true},
      {"en", "vn", "en_GB.UTF-8", "vi", "en", true},  // the device says "en" again: the stored country decides
      {"default", nullptr, "C", "default", "en", true},
      {"fr", nullptr, "vi_VN", "fr", "fr", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    testing_support::TempDir caseDir;
    engine::World caseWorld{{.assetRoot = caseDir.path(), .dataDir = caseDir.path()}};
    engine::LogCapture caseLog(caseWorld.log());
    // The desktop device class takes its language from the locale, so the variable must be set
    // before the helper is created.
    sdk_test::ScopedEnv locale("LC_ALL", c.locale);
    auto& s = caseWorld.service<engine::Settings>();
    if (c.storedLanguage) s.setString("mem_languageCode", c.storedLanguage);
    if (c.storedCountry) s.setString("mem_countryCode", c.storedCountry);

    GameHelper* helper = caseWorld.createObject("GameHelper")->addComponent<GameHelper>();
    EXPECT_EQ(helper->identity.languageCode, c.language);
    EXPECT_EQ(s.getString("mem_languageCode", "<absent>"), c.storedAfter);
    EXPECT_EQ(caseLog.contains("mysdk: getLanguageCode="), c.asksDevice);
    // 36 characters is the length of a UUID in text form: 32 hex digits and 4 hyphens.
    EXPECT_EQ(helper->identity.deviceid.size(), 36u);
  }
}

TEST_F(GameHelperTest, CountryFromThePluginThreadIsHandledOnTheMainThread) {
  // Choosing an advertising region needs an AdsHelper in the world; its log lines below show when
  // that happened.
  world.createObject("AdsHelper")->addComponent<AdsHelper>();
  GameHelper* helper = makeHelper();
  EXPECT_EQ(helper->identity.languageCode, "default") << "en from the device, no country yet";
  EXPECT_EQ(log.count("mysdk: mutil lang initRes 0"), 1) << "the string table is loaded at creation";
  frame();  // first frame: region selection, then the two questions
  EXPECT_TRUE(log.contains("ads helper cf ads="));
  EXPECT_TRUE(log.contains("mysdk: DeviceUtilClient 2"));
  EXPECT_EQ(helper->identity.countryCode, "") << "nothing is set before the dispatcher runs the answer";

  // The country and the advertising id come as separate answers in no fixed order, so the wait
  // covers both.
  ASSERT_TRUE(pumpUntil([&] { return helper->identity.countryCode == "gb" && !helper->identity.AdsIdentify.empty(); }));
  EXPECT_EQ(helper->identity.languageCode, "cy") << "gb's first culture";
  EXPECT_EQ(stored("mem_countryCode"), "gb");
  EXPECT_EQ(stored("mem_languageCode"), "cy");
  EXPECT_TRUE(log.contains("mysdk: countryCode=gb"));
  EXPECT_TRUE(log.contains("mysdk: HandleGetCountryCode languageCode=default"));
  EXPECT_TRUE(log.contains("mysdk: HandleGetCountryCode after languageCode=cy"));
  EXPECT_EQ(log.count("mysdk: ads helper cf ads=gb"), 1) << "the region is selected again";
  // One line comes from the selection in the first frame and one from the selection after the
  // country arrived.
  EXPECT_EQ(log.count("mysdk: ads helper cf2 ads=default"), 2) << "gb has no configuration of its own";
  EXPECT_EQ(stored("key_ads_identify"), helper->identity.AdsIdentify);
  EXPECT_TRUE(log.contains("mysdk: AdsIdentify=" + helper->identity.AdsIdentify));
  EXPECT_EQ(log.count("mysdk: mutil lang reInitRes 0"), 1) << "and reloaded for the arrived country";
}

TEST_F(GameHelperTest, ADerivedEnglishIsSetButNotStored) {
  // The device gives no language, so the one in use has to come from the country: CA is
  // lower-cased to "ca", whose first culture is English.
  FakeDeviceUtil device("", "CA");
  GameHelper* helper = makeHelper();
  frame();
  ASSERT_TRUE(pumpUntil([&] { return helper->identity.countryCode == "ca"; })) << "lower-cased on arrival";
  EXPECT_EQ(helper->identity.languageCode, "en");
  // A derived "en" is not written back, unlike the derived "cy" in the test above, which is.
  EXPECT_EQ(stored("mem_languageCode"), "") << "the device's empty answer stays stored";
}

TEST_F(GameHelperTest, KnownValuesSkipTheQuestionsAndAnAllZeroIdCountsAsNone) {
  settings().setString("mem_countryCode", "vn");
  settings().setString("mem_languageCode", "vi");
  settings().setString("key_ads_identify", "abc-id");
  GameHelper* helper = makeHelper();
  frame();
  EXPECT_FALSE(log.contains("mysdk: DeviceUtilClient 1")) << "nothing to ask";
  EXPECT_EQ(helper->identity.AdsIdentify, "abc-id");

  // The next start with an all-zero id asks for a new one.
  world.destroy(&helper->object());
  // The destruction completes in this frame. Without it the old helper would still be the instance
  // and the new one would count as a second copy.
  frame();
  settings().setString("key_ads_identify", "00000000-0000-0000-0000-000000000000");
  // Installed only now: the first helper had nothing to ask, while the next one has to get a new
  // id from the device.
  FakeDeviceUtil device("vi", "vn");
  helper = makeHelper();
  // The unusable id is dropped at creation, and the field stays empty until the new answer has
  // been handled.
  EXPECT_EQ(helper->identity.AdsIdentify, "");
  frame();
  ASSERT_TRUE(pumpUntil([&] { return !helper->identity.AdsIdentify.empty(); }));
  EXPECT_EQ(stored("key_ads_identify"), "fake-ads-id");
}

TEST_F(GameHelperTest, AnAnswerForAHelperThatIsGoneIsStillStored) {
  FakeDeviceUtil device("vi", "jp");
  GameHelper* helper = makeHelper();
  // This frame sends the questions. Their answers are handled during later pumping, after the
  // helper has been destroyed.
  frame();
  world.destroyImmediate(&helper->object());  // gone before its answers are handled
  EXPECT_EQ(GameHelper::Instance(), nullptr);
  ASSERT_TRUE(pumpUntil([&] { return settings().getString("mem_countryCode", "") == "jp"; }));
}

TEST_F(GameHelperTest, VibrationTableAndSwitch) {
  using T = Type_vibreate;
  // Each pair is the amplitude followed by the duration in milliseconds. The last row uses a value
  // outside the enum, which falls back to the pair of Vib_Min.
  const std::pair<T, std::pair<int, int>> table[] = {
      {T::Vib_Max, {100, 200}},   {T::Vib_Error, {-1, 70}},  {T::Vib_Success, {-1, 60}}, {T::Vib_Waring, {-1, 50}},
      {T::Vib_Light, {100, 50}},  {T::Vib_Medium, {100, 60}}, {T::Vib_Heavy, {100, 70}}, {T::Vib_Min, {100, 40}},
      {static_cast<T>(42), {100, 40}},
  };
  for (const auto& [type, expected] : table) EXPECT_EQ(GameHelper::vibration(type), expected);

  GameHelper* helper = makeHelper();
  helper->Vibrate(T::Vib_Min);
  EXPECT_EQ(log.count("mysdk Vibrate 1"), 1);
  EXPECT_TRUE(log.contains("desktop: vibrate amplitude=100 ms=40"));
  helper->Vibrate(T::Vib_Error);
  EXPECT_TRUE(log.contains("desktop: vibrate amplitude=-1 ms=70"));

  // The switch is read on each call, so it takes effect on a helper that already exists, and it
  // returns before anything is logged. With the key absent, as in the calls above, vibration is
  // on.
  settings().setInt("key_config_vibrate", 0);
  log.clear();
  helper->Vibrate(T::Vib_Max);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(GameHelperTest, LinksOpenOnlyForWebAndStoreSchemes) {
  GameHelper* helper = makeHelper();
  log.clear();
  // The last address shows that the scheme is matched without regard to case.
  for (const char* ok : {"https://example.com/a?b=1", "http://127.0.0.1/", "market://details?id=x", "HTTPS://E.COM/"})
    EXPECT_TRUE(helper->gotoLink(ok)) << ok;
  // Besides foreign schemes this covers a space inside the address, a scheme with no host, a
  // leading hyphen and a line break.
  for (const char* refused : {"javascript:alert(1)", "file:///etc/passwd", "fb://page/1", "https://a b", "",
                              "https://", "-h", "http://x\nmysdk: forged"})
    EXPECT_FALSE(helper->gotoLink(refused)) << refused;
  // The line break is logged as a question mark, so the refused text stays on one line and cannot
  // pass for a log entry of its own.
  EXPECT_TRUE(log.contains("mysdk: gotoLink refused url=http://x?mysdk: forged"));
  EXPECT_EQ(log.count("mysdk: gotoLink url=https://example.com/a?b=1"), 1);

  EXPECT_EQ(helper->getlinkStore(), "market://details?id=com.tavrik.drawguard");
  EXPECT_EQ(helper->getlinkHttpStore(), "https://play.google.com/store/apps/details?id=com.tavrik.drawguard");
  helper->rate();
  EXPECT_TRUE(log.contains("mysdk: gotoLink url=market://details?id=com.tavrik.drawguard"));
  helper->gotoStore("a&b=c");
  EXPECT_TRUE(log.contains("mysdk: gotoLink url=market://details?id=a%26b%3Dc")) << "the id is a query value";
  helper->openFanpage("1234");
  EXPECT_TRUE(log.contains("mysdk: gotoLink url=https://www.facebook.com/1234"));
  EXPECT_FALSE(helper->checkPackageAppIsPresent("com.facebook.katana"));
}

TEST_F(GameHelperTest, ShareBuildsTheIntentStepByStep) {
  GameHelper* helper = makeHelper();
  log.clear();
  // The flag before the last argument asks for a chooser, which adds step 4 and makes the started
  // action CHOOSER.
  helper->Share("Play \"this\"", "/tmp/shot.png", "content://shot", "Subject", "text/plain", true, "Share with");
  std::vector<std::string> steps;
  // Other log lines are mixed in with these, so only the numbered share steps are collected and
  // compared in order.
  for (const std::string& l : log.lines())
    if (l.starts_with("mysdk Share")) steps.push_back(l);
  EXPECT_EQ(steps, (std::vector<std::string>{"mysdk ShareMultiple 1", "mysdk ShareAndroid 1", "mysdk ShareAndroid 2",
                                             "mysdk ShareAndroid 3", "mysdk ShareAndroid 4", "mysdk ShareAndroid 5"}));
  EXPECT_TRUE(log.contains("desktop: startActivity action=android.intent.action.CHOOSER"));
  EXPECT_TRUE(log.contains("android.intent.extra.TEXT=Play \"this\""));
  EXPECT_TRUE(log.contains("android.intent.extra.STREAM=content://shot"));

  log.clear();
  // With no files, no url and the chooser off, the steps that attach the stream and wrap the
  // intent are both left out.
  helper->ShareMultiple("b", {}, "", "s", "text/plain", false, "");
  EXPECT_EQ(log.count("mysdk ShareAndroid 3"), 0) << "no stream without a url";
  EXPECT_EQ(log.count("mysdk ShareAndroid 4"), 0) << "no chooser";
}

TEST_F(GameHelperTest, ReviewReportsWhetherThePlatformCallWentThrough) {
  GameHelper* helper = makeHelper();
  EXPECT_TRUE(helper->appReview());
  EXPECT_TRUE(log.contains("desktop: in-app review flow shown"));
  // Puts an empty class under the plugin's name, so the review call fails and appReview has to
  // report it. The returned original is registered again at the end, because registrations are not
  // tied to the test's world.
  auto util = engine::NativeBridge::registerClass("com.vexra.plugin.util.GameUtil", {});
  EXPECT_FALSE(helper->appReview());
  engine::NativeBridge::registerClass("com.vexra.plugin.util.GameUtil", *util);
}

TEST_F(GameHelperTest, ASecondHelperInTheSceneRemovesItsObject) {
  GameHelper* first = makeHelper();
  engine::Object* second = world.createObject("Second");
  // The second helper is still there after being added; its whole object goes during the following
  // frame, and the first stays the instance.
  second->addComponent<GameHelper>();
  frame();
  EXPECT_EQ(GameHelper::Instance(), first);
  EXPECT_EQ(world.find("Second"), nullptr);
}

// ---------------------------------------------------------------- SdkUtil

// The id file cannot be written (a full disk, played by /dev/full under the
// temporary name): one id for the whole run, said once, and nothing half
// written left as the id file.
TEST_F(GameHelperTest, ADeviceIdThatCannotBeStoredStaysTheSameForTheRun) {
  // The id is written under a temporary name first. The link sends that write to /dev/full, which
  // can be opened but refuses data as a full disk would.
  std::filesystem::create_symlink("/dev/full", dir.path() / "device_id.tmp");
  const std::string first = GameHelper::deviceUniqueIdentifier();
  EXPECT_EQ(first.size(), 36u);
  EXPECT_EQ(GameHelper::deviceUniqueIdentifier(), first);
  EXPECT_EQ(GameHelper::deviceUniqueIdentifier(), first);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "device_id"));
  int said = 0;
  for (const std::string& l : log.lines()) said += l.find("device id not kept") != std::string::npos;
  // Three calls were made above, but the failure is reported only for the first.
  EXPECT_EQ(said, 1);

  std::filesystem::remove(dir.path() / "device_id.tmp");
  // The static call now works with this newer world. Its directory is separate, so it creates and
  // stores an id of its own and does not reuse the one held in memory for the first world.
  engine::World other{{.assetRoot = dir.path(), .dataDir = dir.path() / "elsewhere"}};
  const std::string kept = GameHelper::deviceUniqueIdentifier();
  EXPECT_NE(kept, first);
  EXPECT_EQ(GameHelper::deviceUniqueIdentifier(), kept) << "a stored id is read back";
}

using SdkUtilFormatTest = sdk_test::SdkTestWorld;

TEST_F(SdkUtilFormatTest, NumbersAndTimes) {
  // Groups of three digits are split by dots, and the minus sign does not count as a digit: -1234
  // gives "-1.234".
  const std::pair<int, const char*> money[] = {{0, "0"},          {999, "999"},         {1000, "1.000"},
                                               {1234567, "1.234.567"}, {100000, "100.000"}, {-1234, "-1.234"}};
  for (const auto& [value, text] : money) {
    EXPECT_EQ(SdkUtil::converMoney(value), text);
    EXPECT_EQ(SdkUtil::formatNumber(value), text);
  }
  // From 1000 upwards the last three digits are cut off without rounding, so 1500 gives "1" and
  // 1234567 gives "1.234"; smaller values stay whole.
  const std::pair<int, const char*> k[] = {{1500, "1"}, {999, "999"}, {1234567, "1.234"}, {1000, "1"}};
  for (const auto& [value, text] : k) EXPECT_EQ(SdkUtil::converMoneyK(value), text) << value;
  // Hours are neither padded nor wrapped into days. 3725 seconds are 1 hour, 2 minutes and 5
  // seconds; 360000 seconds are exactly 100 hours.
  const std::pair<int, const char*> times[] = {{59, "0:00:59"}, {3725, "1:02:05"}, {0, "0:00:00"}, {360000, "100:00:00"}};
  for (const auto& [value, text] : times) EXPECT_EQ(SdkUtil::int2TimeString(value), text);
}

TEST_F(SdkUtilFormatTest, PlayerNameScreenAndBuildVersion) {
  // In seconds this time is 1700001234, and its last four digits become the number at the end of
  // the player name. The two letters before it are matched only by pattern.
  now = 1700001234000;
  EXPECT_TRUE(std::regex_match(SdkUtil::genPlayerName(), std::regex("Player_[a-z]{2}1234")));
  settings().setString("mem_name_player", "Ana");
  EXPECT_EQ(SdkUtil::genPlayerName(), "Ana");

  auto& screen = world.service<engine::Screen>();
  EXPECT_FALSE(SdkUtil::isiPad()) << "720 x 1280";
  // The long side divided by the short one is about 1.33 here, below the limit of 1.49; the
  // default screen has about 1.78.
  screen.setSize(1536, 2048);
  EXPECT_TRUE(SdkUtil::isiPad());
  screen.setSize(2048, 1536);
  EXPECT_TRUE(SdkUtil::isiPad()) << "either orientation";
  screen.setSize(1000, 1490);
  EXPECT_FALSE(SdkUtil::isiPad()) << "1.49 is not below 1.49";

  // Zero and negative readings are replaced by 264. The small readings 0.5 and 1 come out
  // multiplied by 1.5, while 320 passes unchanged.
  const std::pair<float, float> dpis[] = {{320, 320}, {0, 264}, {-5, 264}, {0.5f, 0.75f}, {1, 1.5f}};
  for (const auto& [raw, expected] : dpis) {
    screen.setDpi(raw);
    EXPECT_FLOAT_EQ(SdkUtil::ScreenDpi(), expected) << raw;
  }
  EXPECT_TRUE(log.contains("mysdk: Android dpi=0.5"));
  EXPECT_TRUE(log.contains("mysdk: screen dpi=0.75"));

  // The version is cached in a static member that outlives the world, so it is set to 0 before the
  // test and again at the end.
  SdkUtil::verSdk = 0;
  // A failed lookup leaves the cache at 0, which is why the call made after the class is
  // registered asks again and gets 33.
  EXPECT_EQ(SdkUtil::getAndroidBuildVersion(), 0) << "no such class on the desktop";
  engine::NativeClass build;
  build.getStatic = [](std::string_view field) {
    return field == "SDK_INT" ? engine::NativeResult::success(33) : engine::NativeResult::failure("no");
  };
  engine::NativeBridge::registerClass("android.os.Build$VERSION", build);
  EXPECT_EQ(SdkUtil::getAndroidBuildVersion(), 33);
  engine::NativeBridge::unregisterClass("android.os.Build$VERSION");
  EXPECT_EQ(SdkUtil::getAndroidBuildVersion(), 33) << "cached";
  SdkUtil::verSdk = 0;
}

TEST(CountryCodeUtilTest, CountriesToLanguagesAndBack) {
  EXPECT_EQ(CountryCodeUtil::cultures().size(), 160u);
  // For a country with several languages the first entry in the table wins, and the table is
  // sorted by language. That is why "es" gives "ca", not "es", and "gb" gives "cy". Countries
  // without an entry, such as "bd", give "default".
  const std::pair<const char*, const char*> cases[] = {
      {"us", "en"}, {"vn", "vi"}, {"bd", "default"}, {"", "default"}, {"GB", "cy"}, {"gb", "cy"},
      {"es", "ca"}, {"in", "gu"}, {"se", "se"},      {"za", "af"},    {"ch", "de"}, {"lu", "de"},
      {"be", "fr"}, {"ca", "en"}, {"no", "nb"},      {"fi", "fi"},    {"ba", "bs"}, {"ar", "es"},
      {"ph", "en"}, {"kg", "ky"}, {"in", "gu"},      {"sy", "ar"},
  };
  for (const auto& [country, language] : cases)
    EXPECT_EQ(CountryCodeUtil::getLanguageCodeFromCountryCode(country), language) << country;

  // This direction starts from a language code, so "CA" means Catalan and gives "ad", not Canada.
  // Case is ignored, and a code without a mapping comes back in lower case, as "pt-BR" does.
  const std::pair<const char*, const char*> back[] = {{"zh-HANS", "cn"}, {"zh-hans", "cn"}, {"DE", "de"}, {"sq", "al"},
                                                      {"ps", "af"},      {"fa", "af"},      {"vi", "vn"}, {"ar", "ae"},
                                                      {"hy", "am"},      {"CA", "ad"},      {"pt-BR", "pt-br"}};
  for (const auto& [code, country] : back) EXPECT_EQ(CountryCodeUtil::convertToCountryCode(code), country) << code;
}

using FileHandlerTest = sdk_test::SdkTestWorld;

TEST_F(FileHandlerTest, WholeFileReadsAndWrites) {
  using vexra::sdk::FileHandler;
  const std::string path = (dir.path() / "blob.dat").string();
  // Zero bytes, 255 and a line break show that the data is handled as raw bytes: nothing is cut at
  // a zero or changed as text.
  const std::vector<std::uint8_t> data = {0, 1, 2, 255, '\n', 0};
  EXPECT_FALSE(FileHandler::isExist(path));
  EXPECT_TRUE(FileHandler::readBytes(path).empty());
  EXPECT_TRUE(FileHandler::writeBytes(path, data));
  EXPECT_EQ(FileHandler::readBytes(path), data);
  EXPECT_TRUE(log.contains("mysdk: writeBytes path=" + path));
  EXPECT_TRUE(log.contains("mysdk: readBytes path=" + path));
  // The parent directory does not exist. writeBytes does not create it and reports the failure
  // through its return value.
  EXPECT_FALSE(FileHandler::writeBytes((dir.path() / "missing" / "x.dat").string(), data));
  EXPECT_TRUE(FileHandler::Delete(path));
  EXPECT_FALSE(FileHandler::isExist(path));
}

}  // namespace
