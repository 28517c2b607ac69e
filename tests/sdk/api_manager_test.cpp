// The SDK's HTTP helper: one persistent ApiManager, request outcomes through
// callbacks and API objects, the server URL setting, and SingleTonApi's
// decoding of answers.
#include "sdk/services/api_manager.h"

#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "engine/scene/world.h"
#include "engine/store/settings.h"
#include "net/http_test_server.h"
#include "sdk/services/api_result_ob.h"
#include "sdk/services/single_ton_api.h"
#include "support/temp_dir.h"

namespace {

using Myapi::ApiManager;
using net_test::pumpUntil;

// Drives the HTTP helper against a small server in the test process. An Outcome records what a
// callback delivers; the callback keeps a pointer to it, so the Outcome must stay in place until
// the request is done. The fixture writes a scene whose SdkRoot object carries the ApiManager, and
// most tests load it first, send requests, then pump the world until an answer has arrived. The
// later tests go through API objects instead, which hand their requests to the same ApiManager and
// receive a decoded record or an error text.
struct Outcome {
  int calls = 0;
  bool success = false;
  std::string text;
  Myapi::ApiCallback callback() {
    return [this](bool ok, std::string t) {
      ++calls;
      success = ok;
      text = std::move(t);
    };
  }
};

class ApiManagerTest : public ::testing::Test {
 protected:
  // "Level" has no components: it only shows that a reload rebuilt the scene, while the helper's
  // object came through from the first load.
  ApiManagerTest() {
    dir.write("scenes/Game.json", R"({"objects": [
        {"name": "SdkRoot", "components": [{"type": "ApiManager"}]},
        {"name": "Level"}]})");
  }
  // The override is set through a static function and does not belong to the world, so it is
  // cleared here to keep it from reaching the next test.
  ~ApiManagerTest() override { ApiManager::setServerUrl(""); }

  ApiManager& loadGame() {
    EXPECT_TRUE(world.loadSceneNow("Game")) << ::testing::PrintToString(world.assetErrors());
    EXPECT_NE(ApiManager::Instance(), nullptr);
    return *ApiManager::Instance();
  }
  void reloadGame() {
    world.loadScene("Game");
    world.frame(1.0f / 60);  // the load, at the end of this frame
    world.frame(1.0f / 60);  // the newcomer's own removal
  }
  // Pumping stops at the first call, and the exact count then catches a callback that was run
  // twice.
  void waitFor(const Outcome& o) {
    pumpUntil(world, [&] { return o.calls > 0; });
    ASSERT_EQ(o.calls, 1);
  }

  // Declared before the world, so it is destroyed after it and is still there for requests open at
  // the end of a test.
  net_test::HttpTestServer server;
  testing_support::TempDir dir;
  engine::World world{{.assetRoot = dir.path(), .dataDir = dir.path()}};
  engine::LogCapture log{world.log()};
};

TEST_F(ApiManagerTest, FirstHelperSurvivesSceneLoadsAndLaterCopiesRemoveThemselves) {
  ApiManager& first = loadGame();
  EXPECT_FALSE(first.isLoading);
  EXPECT_TRUE(first.listApi.empty());
  // A Ref tests false once its component is gone, where a plain pointer would dangle after the
  // reloads.
  engine::Ref<ApiManager> kept = &first;

  reloadGame();
  reloadGame();
  ASSERT_TRUE(kept) << "the first helper must survive the loads";
  EXPECT_EQ(ApiManager::Instance(), kept.get());
  EXPECT_EQ(world.countActive<ApiManager>(), 1);
  int helperObjects = 0;
  // Counted by object name, because a copy that removed only its component would leave an empty
  // SdkRoot behind.
  for (engine::Object* root : world.roots()) helperObjects += root->name == "SdkRoot";
  EXPECT_EQ(helperObjects, 1) << "a later copy removes its whole object";
  EXPECT_NE(world.find("Level"), nullptr) << "the scene itself was rebuilt";
}

TEST_F(ApiManagerTest, RequestInFlightCompletesAcrossASceneReload) {
  server.answer("/slow", 200, "late");
  // The answer is held back until release, so the request is certain to be in flight during the
  // reload.
  server.hold("/slow");
  Outcome outcome;
  loadGame().getRequest(server.url("/slow"), outcome.callback());
  reloadGame();
  EXPECT_EQ(outcome.calls, 0);
  server.release();
  waitFor(outcome);
  EXPECT_TRUE(outcome.success);
  EXPECT_EQ(outcome.text, "late");
}

TEST_F(ApiManagerTest, CallbackGetsTheBodyOnSuccessAndTheErrorTextOnFailure) {
  server.answer("/ok", 200, "hello");
  ApiManager& api = loadGame();
  Outcome ok, missing;
  api.getRequest(server.url("/ok"), ok.callback());
  api.getRequest(server.url("/missing"), missing.callback());
  // The two requests run side by side and may finish in either order; each wait looks only at its
  // own Outcome.
  waitFor(ok);
  waitFor(missing);

  EXPECT_TRUE(ok.success);
  EXPECT_EQ(ok.text, "hello");
  EXPECT_FALSE(missing.success);
  EXPECT_EQ(missing.text, "HTTP/1.1 404 Not Found") << "the error text, not the body";
  EXPECT_EQ(log.count("mysdk: get request=" + server.url("/ok")), 1);
  EXPECT_EQ(log.count("mysdk: Form upload complete!"), 1);
  // On failure the log line carries the error text on both sides of the equals sign.
  EXPECT_EQ(log.count("mysdk: HTTP/1.1 404 Not Found=HTTP/1.1 404 Not Found"), 1);
}

TEST_F(ApiManagerTest, PostsSendFormTextEmptyBodiesAndJsonBytes) {
  server.answer("/api/logAd", 200, R"({"status":1,"message":"ok"})", "application/json");
  ApiManager& api = loadGame();
  Outcome text, empty, bytes, noCallbackDone;
  const std::string json = R"({"where":"a b&c"})";
  api.postRequest(server.url("/api/logAd"), json, text.callback());
  // Each post is finished before the next one starts, which fixes the order of the entries in
  // server.seen() checked below.
  waitFor(text);
  api.postRequest(server.url("/api/logAd"), empty.callback());
  waitFor(empty);
  // The byte overload sends its data unchanged as application/json, while the text overload
  // form-encodes the whole string.
  api.postRequest(server.url("/api/logAd"), std::vector<std::uint8_t>(json.begin(), json.end()), bytes.callback());
  waitFor(bytes);
  api.postRequest(server.url("/api/logAd"), "no callback");  // allowed: only logs
  // With no callback to wait for, the fourth post can be followed only through the server's record
  // and the log.
  pumpUntil(world, [&] { return server.seen().size() == 4 && log.count("mysdk: Form upload complete!") == 4; });

  const auto seen = server.seen();
  ASSERT_EQ(seen.size(), 4u);
  // The whole JSON text is encoded as one value: the brace becomes %7B, the quote %22, the colon
  // %3A, the space a plus and the ampersand %26.
  EXPECT_EQ(seen[0].body, "%7B%22where%22%3A%22a+b%26c%22%7D");
  EXPECT_EQ(seen[0].contentType, "application/x-www-form-urlencoded");
  EXPECT_EQ(seen[1].body, "");
  EXPECT_EQ(seen[1].contentLength, "0");
  EXPECT_EQ(seen[2].body, json);
  EXPECT_EQ(seen[2].contentType, "application/json");
  for (const Outcome* o : {&text, &empty, &bytes}) EXPECT_EQ(o->text, R"({"status":1,"message":"ok"})");
  EXPECT_EQ(log.count("mysdk: postRequest=" + server.url("/api/logAd")), 4);
}

TEST_F(ApiManagerTest, ServerUrlComesFromTheOverrideThenTheStoredSettingThenTheDefault) {
  EXPECT_EQ(ApiManager::baseAppUrl(), "http://127.0.0.1:8787/");
  EXPECT_EQ(ApiManager::urlLogEvent(), "http://127.0.0.1:8787/api/");

  world.service<engine::Settings>().setString("cf_server_url", "http://127.0.0.1:9000");
  EXPECT_EQ(ApiManager::baseAppUrl(), "http://127.0.0.1:9000/") << "a missing slash is added";
  EXPECT_EQ(ApiManager::urlLogEvent(), "http://127.0.0.1:9000/api/");

  // The override wins over the stored setting, and its path is kept: "api/" is added after
  // "base/".
  ApiManager::setServerUrl("http://127.0.0.1:7000/base/");
  EXPECT_EQ(ApiManager::urlLogEvent(), "http://127.0.0.1:7000/base/api/");
  ApiManager::setServerUrl("");
  EXPECT_EQ(ApiManager::baseAppUrl(), "http://127.0.0.1:9000/");
}

// ---- API objects

struct ResultApi : Myapi::SingleTonApi<ResultApi, Myapi::ApiResultOb> {
  std::vector<Myapi::ApiResultOb> processed;
  std::vector<std::string> errors;
  void Process(const Myapi::ApiResultOb& data) override { processed.push_back(data); }
  void OnError(const std::string& error) override { errors.push_back(error); }
};

TEST_F(ApiManagerTest, SingleTonApiDecodesGoodAnswersAndTurnsAnythingElseIntoOnError) {
  loadGame();
  // This object is a singleton that outlives a single case, so the loop clears its lists before
  // each request.
  ResultApi& api = ResultApi::Instance();
  EXPECT_EQ(&api, &ResultApi::Instance());
  struct Case { const char* path; int status; const char* body; bool decodes; };
  // "/partial" decodes because absent fields keep their defaults. A field of the wrong type and a
  // top-level array are valid JSON but fail all the same.
  const Case cases[] = {
      {"/good", 200, R"({"status":1,"message":"ok","extra":[1,2]})", true},
      {"/partial", 200, R"({"message":"only text"})", true},
      {"/garbage", 200, "<html>not json{", false},
      {"/truncated", 200, R"({"status":1,"mess)", false},
      {"/wrongkind", 200, R"({"status":"one"})", false},
      {"/array", 200, R"([1,2,3])", false},
      {"/missing", 404, "nothing", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    server.answer(c.path, c.status, c.body);
    api.processed.clear();
    api.errors.clear();
    log.clear();
    api.GetRequest(server.url(c.path));
    pumpUntil(world, [&] { return api.processed.size() + api.errors.size() > 0; });
    // Each request must end in exactly one of Process or OnError, never both.
    EXPECT_EQ(api.processed.size() + api.errors.size(), 1u);
    if (c.decodes) {
      ASSERT_EQ(api.processed.size(), 1u);
    } else {
      ASSERT_EQ(api.errors.size(), 1u);
      EXPECT_FALSE(api.errors[0].empty());
      if (c.status == 200) {
        EXPECT_TRUE(log.contains("mysdk: api decode err=")) << "an answer that does not decode is logged";
      }
    }
    // The same log prefix is used for both outcomes: it is followed by the body for status 200,
    // and by the error text otherwise.
    EXPECT_EQ(log.count(std::string("mysdk: apicontent=") + (c.status == 200 ? c.body : "HTTP/1.1 404 Not Found")), 1);
  }
  EXPECT_EQ(api.errors.back(), "HTTP/1.1 404 Not Found");
}

TEST_F(ApiManagerTest, DecodedRecordTakesFieldsByNameAndKeepsDefaultsForAbsentOnes) {
  const auto full = Myapi::decodeApiJson<Myapi::ApiResultOb>(R"({"status":1,"message":"ok","more":{}})");
  EXPECT_EQ(full.status, 1);
  EXPECT_EQ(full.message, "ok");
  const auto partial = Myapi::decodeApiJson<Myapi::ApiResultOb>(R"({"message":"x"})");
  EXPECT_EQ(partial.status, 0);
  EXPECT_EQ(partial.message, "x");
}

// A type of its own, so that the instance of ResultApi used by another test plays no part here.
struct RegisteredApi : Myapi::SingleTonApi<RegisteredApi, Myapi::ApiResultOb> {};

TEST_F(ApiManagerTest, SingleTonApiTakesTheObjectRegisteredWithTheHelper) {
  RegisteredApi registered;
  ApiManager& manager = loadGame();
  manager.listApi.push_back(&registered);
  EXPECT_EQ(manager.checkApi<RegisteredApi>(), &registered);
  EXPECT_EQ(manager.checkApi<ResultApi>(), nullptr);
  EXPECT_TRUE(ApiManager::isOfType<RegisteredApi>(static_cast<Myapi::BaseApi*>(&registered)));
  EXPECT_FALSE(ApiManager::isOfType<ResultApi>(static_cast<Myapi::BaseApi*>(&registered)));
  EXPECT_EQ(&RegisteredApi::Instance(), &registered);
  // The list holds a plain pointer to a local object, while the manager lives on until the fixture
  // is destroyed, so the entry is taken out before this test returns.
  manager.listApi.clear();
}

TEST_F(ApiManagerTest, ApiObjectWithoutAHelperFailsAtOnce) {
  struct Plain : Myapi::BaseApi {
    std::string error;
    void onLoadErr(const std::string& err) override { error = err; }
  } plain;
  // No scene was loaded, so there is no helper. The error arrives during the call itself, without
  // pumping, and nothing reaches the server.
  plain.GetRequest(server.url("/ok"));
  EXPECT_EQ(plain.error, "no ApiManager");
  EXPECT_TRUE(log.contains("ApiManager == Null"));
  EXPECT_TRUE(server.seen().empty());
}

}  // namespace
