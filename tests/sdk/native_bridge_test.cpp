// The engine's native bridge (named classes, proxies, the current activity,
// messages from the native side) and the desktop plugin's classes behind it.
#include "engine/platform/native_bridge.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <mutex>
#include <set>
#include <thread>

#include "engine/scene/object.h"
#include "platform/desktop/desktop_plugin.h"
#include "sdk_test_world.h"

namespace {

using engine::NativeArgs;
using engine::NativeBridge;
using engine::NativeResult;

// Calls native classes by name through the bridge and checks both directions of traffic. Calls go
// down by method name; answers come back through a ProxyRecord's proxy, often on plugin threads,
// so tests poll with waitFor until the expected count has arrived and only then read the record.
// Messages travel from the activity to a named scene object and need a frame to arrive. The locale
// test stands apart, since it needs no world.
class BridgeTest : public sdk_test::SdkTestWorld {};

// Records what the native side sent to a proxy, and on which thread.
struct ProxyRecord {
  // Guards both lists: the proxy appends from plugin threads while the test thread polls count().
  std::mutex mutex;
  std::vector<std::pair<std::string, std::string>> calls;  // method, first text argument
  std::vector<std::thread::id> threads;

  // The callback holds a plain pointer to this record, so the record must outlive the native
  // object that keeps the proxy. Tests therefore declare the record before that object. When
  // argText yields nothing, the call is stored with an empty text.
  std::shared_ptr<engine::NativeProxy> proxy(const std::string& interfaceName) {
    return std::make_shared<engine::NativeProxy>(interfaceName, [this](std::string_view method, const NativeArgs& args) {
      std::lock_guard lock(mutex);
      calls.emplace_back(std::string(method), engine::argText(args, 0).value_or(""));
      threads.push_back(std::this_thread::get_id());
      return NativeResult::success();
    });
  }
  size_t count() {
    std::lock_guard lock(mutex);
    return calls.size();
  }
};

// Waits in real time for a plugin thread's answer (no frames needed: proxies are called directly).
bool waitFor(const std::function<bool()>& done) {
  // Gives up after 2000 sleeps of 1 ms, so about two seconds or a little more. The condition is
  // asked once more at the end, so one that comes true during the last sleep still counts; it must
  // bear being called repeatedly.
  for (int i = 0; i < 2000 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return done();
}

// The desktop's DeviceUtil for the current activity, answering to `record`; null when it cannot be made.
engine::NativeObjectRef deviceUtil(ProxyRecord& record) {
  // The order of the arguments matters: the activity first, then the proxy that receives the
  // answers.
  NativeResult made = NativeBridge::newObject(
      "com.vexra.plugin.util.DeviceUtil",
      {NativeBridge::currentActivity(), engine::NativeObjectRef(record.proxy("com.vexra.plugin.util.IFGetCountry"))});
  EXPECT_TRUE(made.ok) << made.error;
  // A failed construction is reported here but does not stop the test, so callers assert on the
  // reference before calling through it.
  return made.ok ? made.object() : nullptr;
}

TEST_F(BridgeTest, ClassesAnswerByNameAndUnknownOnesFailWithAText) {
  EXPECT_FALSE(NativeBridge::newObject("com.example.Missing", {}).ok);
  EXPECT_EQ(NativeBridge::callStatic("com.example.Missing", "m", {}).error, "no native class com.example.Missing");

  // Only the two static handlers are filled in. That is why newObject still has to fail below
  // although the class is registered.
  engine::NativeClass standIn;
  standIn.callStatic = [](std::string_view method, const NativeArgs& args) {
    if (method == "twice") return NativeResult::success(static_cast<int>(*engine::argInt(args, 0) * 2));
    return NativeResult::failure("no " + std::string(method));
  };
  standIn.getStatic = [](std::string_view) { return NativeResult::success(std::string("v1")); };
  // registerClass hands back the class it replaced, so a first registration under a name returns
  // nothing.
  EXPECT_FALSE(NativeBridge::registerClass("com.example.Util", standIn).has_value());
  EXPECT_EQ(NativeBridge::callStatic("com.example.Util", "twice", {21}).integer(), 42);
  EXPECT_FALSE(NativeBridge::callStatic("com.example.Util", "other", {}).ok);
  EXPECT_EQ(NativeBridge::getStatic("com.example.Util", "VERSION").text(), "v1");
  EXPECT_FALSE(NativeBridge::newObject("com.example.Util", {}).ok) << "no constructor registered";
  EXPECT_TRUE(NativeBridge::registerClass("com.example.Util", {}).has_value()) << "the replaced class comes back";
  // The second registration replaced the first, so one unregister is enough to leave the name
  // unknown.
  NativeBridge::unregisterClass("com.example.Util");
  EXPECT_FALSE(NativeBridge::hasClass("com.example.Util"));
}

class MessageReceiver : public engine::Component {
 public:
  void onMessage(std::string_view method, std::string_view arg) override {
    received.emplace_back(std::string(method), std::string(arg));
    onMainThread = std::this_thread::get_id() == mainThread;
  }
  std::vector<std::pair<std::string, std::string>> received;
  // Taken when the component is constructed. The test adds it from its own thread, so that is the
  // thread onMessage is compared with.
  std::thread::id mainThread = std::this_thread::get_id();
  bool onMainThread = false;
};

TEST_F(BridgeTest, TheActivityCarriesTheDataFolderAndDeliversMessagesAtTheNextFrame) {
  auto* receiver = world.createObject("MyAdsHelperBridge")->addComponent<MessageReceiver>();
  engine::NativeObjectRef activity = NativeBridge::currentActivity();
  ASSERT_NE(activity, nullptr);
  EXPECT_EQ(activity, NativeBridge::currentActivity()) << "one activity per world";
  EXPECT_EQ(activity->call("getDataDir", {}).text(), dir.path().string());

  // The activity is captured by value, which gives the thread its own reference for as long as it
  // runs.
  std::thread native([activity] {
    activity->call("sendMessage", {std::string("MyAdsHelperBridge"), std::string("showOpenAds"), std::string("1")});
  });
  // Joined before the check, so the message has certainly been sent; otherwise an empty list would
  // prove nothing about waiting for the frame.
  native.join();
  EXPECT_TRUE(receiver->received.empty()) << "messages wait for the next frame";
  frame();
  ASSERT_EQ(receiver->received.size(), 1u);
  EXPECT_EQ(receiver->received[0], (std::pair<std::string, std::string>{"showOpenAds", "1"}));
  EXPECT_TRUE(receiver->onMainThread);

  // A message for an object that is not there is logged, not lost silently.
  activity->call("sendMessage", {std::string("Nobody"), std::string("gameIsResignActive"), std::string("")});
  frame();
  EXPECT_TRUE(log.contains("gameIsResignActive for a missing object Nobody"));
}

TEST_F(BridgeTest, MessagesToAWorldThatIsGoneAreDropped) {
  // Declared outside the block so that the reference outlives the world it was taken from.
  engine::NativeObjectRef orphan;
  {
    testing_support::TempDir otherDir;
    // A second world beside the fixture's own; the activity taken while it lives is expected to be
    // this world's.
    engine::World other{{.assetRoot = otherDir.path(), .dataDir = otherDir.path()}};
    orphan = NativeBridge::currentActivity();
    ASSERT_NE(orphan, nullptr);
  }
  // The typed class is needed because its sendMessage returns whether the message was accepted.
  auto* activity = dynamic_cast<engine::NativeActivity*>(orphan.get());
  ASSERT_NE(activity, nullptr);
  EXPECT_FALSE(activity->sendMessage("MyAdsHelperBridge", "showOpenAds", ""));
}

TEST(DesktopLocaleTest, ReadsLanguageAndCountryFromTheLocale) {
  struct Case {
    const char* value;
    desktop::DesktopLocale expected;
  };
  // Whatever follows the dot or the @ is dropped and the country is lower-cased: en_GB.UTF-8 gives
  // en and gb. A bare language keeps an empty country. C, POSIX, an empty value and malformed
  // ones, such as a one-letter language or country, fall back to en and us.
  const Case cases[] = {
      {"en_GB.UTF-8", {"en", "gb"}},   {"de_DE@euro", {"de", "de"}}, {"vi_VN", {"vi", "vn"}},
      {"pt_BR.utf8", {"pt", "br"}},    {"de", {"de", ""}},            {"C", {"en", "us"}},
      {"POSIX", {"en", "us"}},         {"C.UTF-8", {"en", "us"}},     {"", {"en", "us"}},
      {"x_GB", {"en", "us"}},          {"en_G", {"en", "us"}},        {"../../etc", {"en", "us"}},
  };
  for (const Case& c : cases) EXPECT_EQ(desktop::parseLocale(c.value), c.expected) << c.value;

  // LC_ALL is cleared first because it would hide LANG. The guards unwind in reverse order, so
  // allSet restores the cleared state before this one restores the original value.
  sdk_test::ScopedEnv all("LC_ALL", nullptr);
  sdk_test::ScopedEnv lang("LANG", "fr_CA.UTF-8");
  EXPECT_EQ(desktop::localeFromEnvironment(), (desktop::DesktopLocale{"fr", "ca"}));
  sdk_test::ScopedEnv allSet("LC_ALL", "ja_JP.UTF-8");
  EXPECT_EQ(desktop::localeFromEnvironment(), (desktop::DesktopLocale{"ja", "jp"})) << "LC_ALL wins over LANG";
}

TEST_F(BridgeTest, DesktopDeviceUtilAnswersOnItsOwnThreadAndKeepsTheAdvertisingId) {
  EXPECT_FALSE(NativeBridge::newObject("com.vexra.plugin.util.DeviceUtil", {}).ok) << "made without an activity";

  ProxyRecord record;
  engine::NativeObjectRef util = deviceUtil(record);
  ASSERT_TRUE(util);

  // The language is returned directly, while the country and the id arrive through the proxy. The
  // fixture's en_GB locale is what makes them en and gb.
  EXPECT_EQ(util->call("getLanguageCode", {}).text(), "en");
  ASSERT_TRUE(util->call("getCountryCode", {false}).ok);
  ASSERT_TRUE(util->call("getAdsIdentify", {}).ok);
  ASSERT_TRUE(util->call("getAdsIdentify", {}).ok);
  // Three answers: one country and two ids.
  ASSERT_TRUE(waitFor([&] { return record.count() == 3; }));
  util.reset();  // joins the answer threads

  // Locked only after the reset, because joining with the mutex held would hang on a thread
  // waiting for it inside the proxy.
  std::lock_guard lock(record.mutex);
  for (std::thread::id t : record.threads) EXPECT_NE(t, std::this_thread::get_id()) << "answers come off the main thread";
  // Answers from separate threads have no fixed order, and the id must be seen twice, so they are
  // sorted with duplicates kept.
  std::multiset<std::string> texts;
  for (const auto& [method, text] : record.calls) {
    // Country and id come back under the same method name; only the text tells them apart.
    EXPECT_EQ(method, "ongetCountry");
    texts.insert(text);
  }
  ASSERT_EQ(texts.count("gb"), 1u);
  texts.erase("gb");
  ASSERT_EQ(texts.size(), 2u);
  const std::string id = *texts.begin();
  EXPECT_EQ(texts.count(id), 2u) << "the id is made once";
  EXPECT_EQ(id.size(), 36u);
  // Eight digits, a dash, four digits and another dash fill positions 0 to 13, so position 14
  // holds the version digit.
  EXPECT_EQ(id[14], '4') << "a version-4 UUID: " << id;
  std::ifstream kept(dir.path() / "advertising_id");
  std::string stored;
  std::getline(kept, stored);
  EXPECT_EQ(stored, id);

  testing_support::TempDir otherInstall;
  EXPECT_NE(desktop::advertisingId(otherInstall.path()), id);
  dir.write("advertising_id", "not a uuid\n");
  EXPECT_NE(desktop::advertisingId(dir.path()), "not a uuid") << "a damaged file is replaced";
}

// The id file cannot be written (a full disk, played by /dev/full under the
// temporary name): one id for the whole run, said once, and no id file.
TEST_F(BridgeTest, AnAdvertisingIdThatCannotBeStoredStaysTheSameForTheRun) {
  // Opening the temporary name follows the link to /dev/full, where writes fail for lack of space.
  std::filesystem::create_symlink("/dev/full", dir.path() / "advertising_id.tmp");
  engine::LogCapture log(world.log());
  ProxyRecord record;
  engine::NativeObjectRef util = deviceUtil(record);
  ASSERT_TRUE(util);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(util->call("getAdsIdentify", {}).ok);
  ASSERT_TRUE(waitFor([&] { return record.count() == 3; }));
  util.reset();

  std::set<std::string> ids;
  // Read without the lock, since the reset has already joined the answer threads.
  for (const auto& [method, text] : record.calls) ids.insert(text);
  ASSERT_EQ(ids.size(), 1u) << "one id for the run";
  EXPECT_EQ(ids.begin()->size(), 36u);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "advertising_id"));
  int said = 0;
  for (const std::string& l : log.lines()) said += l.find("desktop: advertising id not kept") != std::string::npos;
  EXPECT_EQ(said, 1);
}

TEST_F(BridgeTest, DesktopGameUtilAndNativeAdsLogTheirCalls) {
  engine::NativeObjectRef activity = NativeBridge::currentActivity();
  const char* util = "com.vexra.plugin.util.GameUtil";
  EXPECT_TRUE(NativeBridge::callStatic(util, "vibrate", {activity, 100, 40}).ok);
  EXPECT_TRUE(NativeBridge::callStatic(util, "appReview", {activity}).ok);
  EXPECT_TRUE(NativeBridge::callStatic(util, "configAppOpenAd", {activity, 1, 0, 1, 30}).ok);
  EXPECT_TRUE(NativeBridge::callStatic(util, "showAppOpenAd", {}).ok);
  // Without the leading activity the same two numbers must be refused.
  EXPECT_FALSE(NativeBridge::callStatic(util, "vibrate", {100, 40}).ok) << "the activity comes first";
  EXPECT_TRUE(log.contains("desktop: vibrate amplitude=100 ms=40"));
  EXPECT_TRUE(log.contains("desktop: in-app review flow shown"));
  EXPECT_TRUE(log.contains("desktop: configAppOpenAd 1,0,1,30"));
  EXPECT_TRUE(log.contains("desktop: showAppOpenAd"));

  ProxyRecord record;
  for (const char* ads : {"com.vexra.plugin.util.MyAdsAdmob", "com.vexra.plugin.util.MyAdsFb"}) {
    NativeResult made = NativeBridge::newObject(ads, {activity, engine::NativeObjectRef(record.proxy("IF"))});
    ASSERT_TRUE(made.ok) << made.error;
    EXPECT_TRUE(made.object()->call("showNative", {std::string("unit-1"), 0.0f, 10.0f, 320.0f, 50.0f}).ok);
    EXPECT_TRUE(made.object()->call("hideNative", {}).ok);
  }
  // One answer is expected from each of the two showNative calls.
  ASSERT_TRUE(waitFor([&] { return record.count() == 2; }));
  std::lock_guard lock(record.mutex);
  EXPECT_EQ(record.calls[0].first, "onNativeLoadFail");
  EXPECT_TRUE(log.contains("desktop: admob showNative unit=unit-1"));
  EXPECT_TRUE(log.contains("desktop: fb hideNative"));
}

}  // namespace
