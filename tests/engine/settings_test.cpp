// Stored settings: values by kind, deletion and batches (in a file and in a
// scratch world's memory), persistence across worlds, recovery from a bad
// file, and durability when the process is killed mid-run.
#include "engine/store/settings.h"

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using engine::Settings;
using engine::World;
using engine::WorldConfig;

class SettingsTest : public ::testing::Test {
 protected:
  testing_support::TempDir dir;
  WorldConfig config() const { return WorldConfig{.dataDir = dir.path() / "data"}; }
  fs::path dbFile() const { return dir.path() / "data" / "settings.db"; }
};

TEST_F(SettingsTest, AbsentKeysReadAsTheDefault) {
  World world(config());
  auto& s = world.service<Settings>();
  EXPECT_TRUE(s.persistent());
  EXPECT_TRUE(fs::exists(dbFile()));
  EXPECT_EQ(s.getInt("missing", 7), 7);
  EXPECT_EQ(s.getFloat("missing", 1.5f), 1.5f);
  EXPECT_EQ(s.getString("missing", "dflt"), "dflt");
  EXPECT_FALSE(s.has("missing"));
}

// The behaviour the game sees is the same whether the store is a file or, for
// a world whose data is scratch, kept in memory.
class EveryStore : public SettingsTest, public ::testing::WithParamInterface<bool> {
 protected:
  WorldConfig storeConfig() const {
    WorldConfig c = config();
    c.scratchData = GetParam();
    return c;
  }
};

TEST_P(EveryStore, ValuesRoundTripAndKindsReplaceEachOther) {
  World world(storeConfig());
  auto& s = world.service<Settings>();
  s.setInt("i", -123456789);
  s.setFloat("f", 0.1f);
  // Quotes and SQL in keys and values are plain data.
  s.setString("it's'; DROP TABLE settings;--", std::string("a\0b'\"", 5));
  EXPECT_EQ(s.getInt("i", 0), -123456789);
  EXPECT_EQ(s.getFloat("f", 0), 0.1f);
  EXPECT_EQ(s.getString("it's'; DROP TABLE settings;--", ""), std::string("a\0b'\"", 5));

  // A read of another kind answers the default; a write of another kind replaces.
  EXPECT_EQ(s.getString("i", "none"), "none");
  EXPECT_EQ(s.getFloat("i", -1), -1);
  s.setString("i", "now text");
  EXPECT_EQ(s.getInt("i", 42), 42);
  EXPECT_EQ(s.getString("i", ""), "now text");
  s.setFloat("i", 2.5f);
  EXPECT_EQ(s.getString("i", "x"), "x");
  EXPECT_EQ(s.getFloat("i", 0), 2.5f);
}

TEST_P(EveryStore, DeleteOneAndAll) {
  World world(storeConfig());
  auto& s = world.service<Settings>();
  s.setInt("a", 1);
  s.setInt("b", 2);
  s.setString("c", "3");
  s.deleteKey("a");
  s.deleteKey("never-there");
  EXPECT_FALSE(s.has("a"));
  EXPECT_TRUE(s.has("b"));
  s.deleteAll();
  EXPECT_FALSE(s.has("b"));
  EXPECT_FALSE(s.has("c"));
  s.setInt("a", 5);  // the store still works after a wipe
  EXPECT_EQ(s.getInt("a", 0), 5);
}

// Writes in a batch (an attempt holds one open for its whole run) read back
// at once, and the outermost batch's end keeps them.
TEST_P(EveryStore, ABatchReadsBackItsOwnWrites) {
  World world(storeConfig());
  engine::LogCapture log(world.log());
  auto& s = world.service<Settings>();
  {
    Settings::Batch outer(s);
    s.setInt("level", 3);
    {
      Settings::Batch inner(s);
      s.setString("name", "player");
      s.deleteKey("level");
      s.setInt("level", 4);
    }
    EXPECT_EQ(s.getInt("level", 0), 4);
    EXPECT_EQ(s.getString("name", ""), "player");
  }
  EXPECT_EQ(s.getInt("level", 0), 4);
  s.setFloat("after", 0.5f);
  EXPECT_EQ(s.getFloat("after", 0), 0.5f);
  EXPECT_TRUE(log.lines().empty()) << log.lines()[0];
}

INSTANTIATE_TEST_SUITE_P(FileAndScratch, EveryStore, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Scratch" : "File"; });

// A scratch world's store lives in memory: the folder is left as it was.
TEST_F(SettingsTest, AScratchStoreWritesNothingToTheFolder) {
  fs::create_directories(dir.path() / "data");
  {
    WorldConfig scratch = config();
    scratch.scratchData = true;
    World world(scratch);
    engine::LogCapture log(world.log());
    auto& s = world.service<Settings>();
    EXPECT_FALSE(s.persistent());
    s.setInt("level", 9);
    EXPECT_EQ(s.getInt("level", 0), 9);
    EXPECT_TRUE(log.lines().empty());
  }
  EXPECT_TRUE(fs::is_empty(dir.path() / "data"));
  World world(config());
  EXPECT_FALSE(world.service<Settings>().has("level"));
}

TEST_F(SettingsTest, ANewWorldOnTheSameFolderFindsTheValues) {
  {
    World world(config());
    auto& s = world.service<Settings>();
    s.setInt("level", 12);
    s.setFloat("volume", 0.75f);
    s.setString("name", "player");
    s.setInt("gone", 1);
    s.deleteKey("gone");
  }
  World world(config());
  auto& s = world.service<Settings>();
  EXPECT_EQ(s.getInt("level", 0), 12);
  EXPECT_EQ(s.getFloat("volume", 0), 0.75f);
  EXPECT_EQ(s.getString("name", ""), "player");
  EXPECT_FALSE(s.has("gone"));
}

// Bad files: plain garbage, and a real database cut short.
TEST_F(SettingsTest, ABadFileIsMovedAsideAndAFreshStoreWorks) {
  std::string truncated;
  {
    World world(config());
    auto& s = world.service<Settings>();
    for (int i = 0; i < 400; ++i) s.setString("k" + std::to_string(i), std::string(200, 'x'));
  }
  {
    std::ifstream in(dbFile(), std::ios::binary);
    truncated.assign(std::istreambuf_iterator<char>(in), {});
    truncated.resize(truncated.size() / 2 + 100);
  }
  for (const std::string& content : {std::string(5000, '\x5a'), truncated}) {
    fs::remove_all(dir.path() / "data");
    dir.write("data/settings.db", content);

    World world(config());
    engine::LogCapture log(world.log());
    auto& s = world.service<Settings>();
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find(dbFile().string()), std::string::npos) << log.lines()[0];
    EXPECT_TRUE(s.persistent());

    int aside = 0;
    for (auto& e : fs::directory_iterator(dir.path() / "data"))
      if (e.path().filename().string().starts_with("settings.db.bad-")) {
        ++aside;
        EXPECT_EQ(fs::file_size(e.path()), content.size());
      }
    EXPECT_EQ(aside, 1);

    EXPECT_FALSE(s.has("k1"));
    s.setInt("fresh", 3);
    EXPECT_EQ(s.getInt("fresh", 0), 3);
  }
}

TEST_F(SettingsTest, AnUnusableFolderKeepsValuesInMemory) {
  dir.write("data", "a file where the folder should be");
  World world(config());
  engine::LogCapture log(world.log());
  auto& s = world.service<Settings>();
  EXPECT_FALSE(s.persistent());
  EXPECT_EQ(log.lines().size(), 1u);
  s.setInt("a", 4);
  s.setString("b", "t");
  EXPECT_EQ(s.getInt("a", 0), 4);
  EXPECT_EQ(s.getString("a", "kind"), "kind");
  s.deleteKey("a");
  EXPECT_FALSE(s.has("a"));
  s.deleteAll();
  EXPECT_FALSE(s.has("b"));
}

std::string integrityCheck(const fs::path& file) {
  sqlite3* db = nullptr;
  std::string result = "cannot open";
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
      result = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return result;
}

// Every committed write survives the process dying right after it.
TEST_F(SettingsTest, ValuesSurviveTheProcessBeingKilled) {
  constexpr int kWrites = 300;
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Only store work here; the child never returns into the test runner.
    World world(config());
    auto& s = world.service<Settings>();
    for (int i = 0; i < kWrites; ++i) {
      s.setInt("int" + std::to_string(i), i * 7);
      s.setString("text" + std::to_string(i), "value " + std::to_string(i));
    }
    raise(SIGKILL);
    _exit(1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_EQ(WTERMSIG(status), SIGKILL);

  // The WAL is still beside the file: the writes were never checkpointed.
  EXPECT_TRUE(fs::exists(dbFile().string() + "-wal"));
  {
    World world(config());
    auto& s = world.service<Settings>();
    int missing = 0;
    for (int i = 0; i < kWrites; ++i) {
      if (s.getInt("int" + std::to_string(i), -1) != i * 7) ++missing;
      if (s.getString("text" + std::to_string(i), "") != "value " + std::to_string(i)) ++missing;
    }
    EXPECT_EQ(missing, 0);
  }
  EXPECT_EQ(integrityCheck(dbFile()), "ok");
}

}  // namespace
