// A settings file that is not a database: the game still starts, keeps the
// bad file beside the new one under another name, says so in one log line
// and begins from the defaults.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <array>
#include <cstdio>

#include "fault_support.h"
#include "support/temp_dir.h"

namespace {

// Binary mode keeps every byte as it is, which the byte-for-byte comparison of the set-aside file
// relies on. A file that cannot be opened reads as an empty string.
std::string readAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The output of `drawguard run` over a data folder, and whether it exited 0.
std::pair<bool, std::string> runGame(const std::filesystem::path& dir) {
  // The paths stand in single quotes so that spaces in them survive the shell. Standard error is
  // merged into the pipe because the test also looks there for the notice about the bad file.
  const std::string cmd = std::string("'") + DRAWGUARD_BINARY + "' run --level 1 --max-seconds 1 --data-dir '" +
                          dir.string() + "' --log '" + (dir / "run.log").string() + "' 2>&1";
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return {false, out};
  std::array<char, 4096> buf{};
  // Reads to the end of the output before pclose(), since a child facing a full pipe would block
  // and never exit.
  for (size_t n; (n = fread(buf.data(), 1, buf.size(), p)) > 0;) out.append(buf.data(), n);
  // pclose() gives the wait status, which is 0 only for a normal exit with code 0; a death by
  // signal also counts as failure.
  return {pclose(p) == 0, out};
}

// A real settings file of several pages with coins in it, cut in half.
std::string truncatedStore(const std::filesystem::path& scratch) {
  const auto file = scratch / "whole.db";
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  // The 400 filler rows of 200 characters each come to about 80,000 bytes, so the table spreads
  // over many pages and the cut removes real content.
  sqlite3_exec(db,
               "CREATE TABLE settings (key TEXT PRIMARY KEY, kind INTEGER NOT NULL, ival INTEGER, fval REAL, sval TEXT);"
               "INSERT INTO settings VALUES ('coin', 0, 5000, NULL, NULL);"
               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
               "INSERT INTO settings SELECT 'filler' || i, 2, NULL, NULL, printf('%.200c', 'x') FROM n;",
               nullptr, nullptr, nullptr);
  sqlite3_close(db);
  const std::string whole = readAll(file);
  // The first half keeps the SQLite header, so these bytes still begin like a database, unlike the
  // garbage case.
  return whole.substr(0, whole.size() / 2);
}

// A sound database that is not ours: made by `sql`.
std::string foreignStore(const std::filesystem::path& scratch, const char* name, const char* sql) {
  const auto file = scratch / name;
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  sqlite3_close(db);
  return readAll(file);
}

TEST(BadSettingsFile, TheGameStartsFromDefaultsAndKeepsTheBadFileAside) {
  testing_support::TempDir scratch;
  struct Case { const char* name; std::string bytes; };
  // The garbage text is given an explicit length because it holds a zero byte, where a plain C
  // string would end.
  const Case cases[] = {
      {"garbage", std::string("this is not a database\n\0\x01\x02", 27) + std::string(5000, '\x7f')},
      {"truncated", truncatedStore(scratch.path())},
      {"another program's database",
       foreignStore(scratch.path(), "other.db", "CREATE TABLE users (name TEXT); INSERT INTO users VALUES ('x');")},
      {"our table name with other columns",
       foreignStore(scratch.path(), "columns.db",
                    "CREATE TABLE settings (k TEXT, v TEXT); INSERT INTO settings VALUES ('coin', '5000');")},
      {"our table beside another",
       foreignStore(scratch.path(), "beside.db",
                    "CREATE TABLE settings (key TEXT PRIMARY KEY, kind INTEGER NOT NULL, ival INTEGER, fval REAL, "
                    "sval TEXT); CREATE TABLE extra (x);")},
  };
  // Each case gets its own folder, so a file set aside by one cannot be counted in the next.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TempDir dir;
    dir.write("settings.db", c.bytes);

    const auto [ok, out] = runGame(dir.path());
    EXPECT_TRUE(ok) << out;
    EXPECT_NE(out.find("result: none level=1"), std::string::npos) << out;

    // Collects the renamed files but leaves out SQLite's -wal and -shm companions, which would
    // otherwise spoil the count of one.
    std::vector<std::filesystem::path> aside;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
      if (e.path().filename().string().starts_with("settings.db.bad-") &&
          !e.path().string().ends_with("-wal") && !e.path().string().ends_with("-shm"))
        aside.push_back(e.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readAll(aside[0]), c.bytes) << "the bad file is kept as it was";

    const std::string log = readAll(dir.path() / "run.log");
    // Counts occurrences by searching again from one past the last match; a second report of the
    // same failure would make it 2.
    size_t lines = 0;
    for (size_t at = log.find("settings: cannot open"); at != std::string::npos;
         at = log.find("settings: cannot open", at + 1))
      ++lines;
    EXPECT_EQ(lines, 1u) << log;
    EXPECT_NE(log.find("moved it aside to " + aside[0].string()), std::string::npos) << log;
    EXPECT_NE(out.find("moved it aside to " + aside[0].string()), std::string::npos) << "said on stderr too\n" << out;

    // The truncated and the other-columns files both held 5000 coins, so reading 200 shows that
    // nothing was carried over from them.
    faults::StoreReader store(dir.path() / "settings.db");
    EXPECT_EQ(store.integrity(), "ok");
    EXPECT_EQ(store.integer("coin", 200), 200) << "the coins start from the default";
  }
}

}  // namespace
