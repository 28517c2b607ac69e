// Faulty level, prefab and stroke files: each is reported with its file and
// the place of the fault, nothing crashes, and the other levels still play.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/assets/fields.h"
#include "fault_support.h"
#include "support/temp_dir.h"

namespace {

using Json = nlohmann::json;

// The tests break files on purpose, so each works on its own full copy of the assets and leaves
// the real ones alone.
class AssetFault : public ::testing::Test {
 protected:
  // The member assets is declared last, yet it is ready here, because members are built before the
  // constructor's body runs.
  AssetFault() {
    std::filesystem::copy(DRAWGUARD_ASSET_DIR, assets.path() / "assets", std::filesystem::copy_options::recursive);
  }
  // The folder is named "assets" so that reported paths contain "assets/Level/...", which the
  // checks look for.
  std::filesystem::path root() const { return assets.path() / "assets"; }
  // Parsing throws on broken JSON, so call this before the file is damaged.
  Json read(const std::string& relative) const {
    std::ifstream in(root() / relative);
    return Json::parse(in);
  }
  void write(const std::string& relative, const std::string& text) const {
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the game reads it.
    std::ofstream(root() / relative, std::ios::trunc) << text;
  }
  // The faults met loading the Game scene at `level`, joined by lines.
  std::string faultsOf(int level) {
    // A new data folder for each run keeps settings stored by one case from reaching the next.
    testing_support::TempDir data;
    faults::GameRun run(data.path(), level, {}, root());
    // A few frames are played so that faults met only after loading are collected too. If loading
    // failed, no frame runs and the errors so far are returned.
    for (int i = 0; i < 5 && run.loaded; ++i) run.frame();
    std::string all;
    for (const auto& e : run.world.assetErrors()) all += e + "\n";
    return all;
  }
  testing_support::TempDir assets;
};

TEST_F(AssetFault, EveryKindOfFaultNamesItsFileAndPlaceAndSparesTheOtherLevels) {
  const Json level2 = read("Level/Level 2.json");
  const Json bee = read("prefabs/Bee.json");
  // The JSON is taken by value, so each case damages its own copy and level2 and bee stay intact
  // for restoring the files.
  auto with = [](Json j, const std::function<void(Json&)>& change) {
    change(j);
    return j.dump(1);
  };
  // The file that is damaged and the one that must be named are kept apart. For the Bee case,
  // level 2 is loaded but the prefab has to be blamed.
  struct Case { const char* what; std::string file, text, expectFile, expectPlace; };
  const std::string levelFile = "Level/Level 2.json", beeFile = "prefabs/Bee.json";
  const Case cases[] = {
      {"wrong type", levelFile, with(level2, [](Json& j) { j["components"][0]["timeSurviveToWin"] = "five"; }),
       levelFile, "/components/0/timeSurviveToWin"},
      {"missing type", levelFile, with(level2, [](Json& j) { j["children"][0]["components"][0].erase("type"); }),
       levelFile, "/children/0/components/0"},
      {"unknown component", levelFile,
       with(level2, [](Json& j) { j["children"][0]["components"][0]["type"] = "NoSuchThing"; }), levelFile,
       "/children/0/components/0"},
      {"reference to a missing object", levelFile,
       with(level2, [](Json& j) { j["components"][0]["Obstacles"]["ref"] = "Level 2/Nowhere"; }), levelFile,
       "/components/0/Obstacles"},
      {"no Level component", levelFile, with(level2, [](Json& j) { j["components"] = Json::array(); }), levelFile,
       "Level component"},
      {"truncated JSON", levelFile, level2.dump(1).substr(0, 300), levelFile, "line "},
      {"fault in a prefab the level uses", beeFile,
       with(bee, [](Json& j) { j["components"][0]["mass"] = Json::array({1, 2}); }), beeFile, "/components/0/mass"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Both files are restored before one is damaged, so each case has exactly one fault. The
    // damaged text must be written last, or the restore would wipe it out.
    write(levelFile, level2.dump(1));
    write(beeFile, bee.dump(1));
    write(c.file, c.text);
    const std::string faults = faultsOf(2);
    EXPECT_NE(faults.find("assets/" + c.expectFile), std::string::npos) << faults;
    EXPECT_NE(faults.find(c.expectPlace), std::string::npos) << faults;
  }

  // With the last fault still in place, level 1 plays and wins as before.
  testing_support::TempDir data;
  // Level 1 is played with its stored solution stroke, against the folder whose Bee prefab is
  // still broken.
  faults::GameRun run(data.path(), 1, faults::solution(1), root());
  ASSERT_TRUE(run.loaded);
  while (run.world.clock().time < 12 && run.result() == AttemptResult::None) run.frame();
  EXPECT_EQ(run.result(), AttemptResult::Win);
  // The broken prefab must not even be reported here, since level 1 is otherwise sound.
  EXPECT_TRUE(run.world.assetErrors().empty());
}

TEST_F(AssetFault, StrokeFileFaultsNameTheFileAndPlace) {
  // A fault in the content is named by its path, such as "/points/1" for the second point. Broken
  // syntax has no path, so its line is expected instead, and for the bare "[]" only the file name
  // is checked. The value 1e999 is valid JSON syntax but too large for a double.
  struct Case { const char* text; const char* place; };
  const Case cases[] = {
      {R"({"interval": "fast", "points": [[1, 2]]})", "/interval"},
      {R"({"points": [[1, 2], [3]]})", "/points/1"},
      {R"({"points": [[1, "2"]]})", "/points/0"},
      {R"({"points": {"x": 1}})", "/points"},
      {R"({"start": -1, "points": [[1, 2]]})", "/start"},
      {R"({"interval": 0.1})", "/points"},
      {R"({"points": [[1, 2]], "pionts": []})", "/pionts"},
      {R"({"points": [[1e999, 2]]})", "number"},
      {"{\"points\": [[1, 2],\n  [3, ", "line 2"},
      {"[]", "stroke.json"},
  };
  for (const auto& c : cases) {
    try {
      // The text is parsed directly and no file is read. The name serves only to label the errors.
      engine::parseStrokeFile(c.text, "stroke.json");
      // This is reached only when the parser raised nothing. The failure is recorded without
      // stopping, so the remaining cases still run.
      ADD_FAILURE() << "accepted " << c.text;
    } catch (const engine::AssetError& e) {
      const std::string msg = e.what();
      EXPECT_NE(msg.find("stroke.json"), std::string::npos) << msg;
      EXPECT_NE(msg.find(c.place), std::string::npos) << c.text << " -> " << msg;
    }
  }
}

}  // namespace
