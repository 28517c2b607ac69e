#include "engine/store/settings.h"

#include <sqlite3.h>

#include <cstdio>
#include <ctime>
#include <map>
#include <system_error>
#include <variant>
#include <vector>

namespace engine {

namespace {

namespace fs = std::filesystem;

// Stored in the `kind` column; a read of another kind answers the default.
enum class Kind : int { Int = 0, Float = 1, Text = 2 };

using Value = std::variant<int, float, std::string>;

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS settings ("
    "key TEXT PRIMARY KEY, kind INTEGER NOT NULL, ival INTEGER, fval REAL, sval TEXT)";
constexpr const char* kUpsertSql =
    "INSERT OR REPLACE INTO settings (key, kind, ival, fval, sval) VALUES (?1, ?2, ?3, ?4, ?5)";
constexpr const char* kSelectSql = "SELECT kind, ival, fval, sval FROM settings WHERE key = ?1";
constexpr const char* kDeleteSql = "DELETE FROM settings WHERE key = ?1";
constexpr const char* kDeleteAllSql = "DELETE FROM settings";

// A prepared statement, finalized with its owner.
struct Statement {
  sqlite3_stmt* stmt = nullptr;
  ~Statement() { sqlite3_finalize(stmt); }
};

// Binds a key without copying; every use steps and resets before returning.
void bindKey(sqlite3_stmt* s, std::string_view key) {
  sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
}

// Resets a statement when the call that used it returns, whatever path it takes.
struct ResetOnExit {
  sqlite3_stmt* s;
  ~ResetOnExit() {
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
  }
};

// Why a file could not serve as the store. Only a file that is not a sound
// database is moved aside; a busy or unreadable one may be fine and is left be.
struct OpenFailure {
  std::string why;
  bool badFile = false;
  bool failed() const { return !why.empty(); }
};

// One open connection with the statements this store uses, cached for its life.
class Database {
 public:
  ~Database() { close(); }

  OpenFailure open(const fs::path& file) {
    // A store made here just now has nothing to check (every attempt of a
    // level check makes one in a fresh folder).
    std::error_code ec;
    const bool existed = fs::exists(file, ec) || ec;
    int rc = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return fail();
    sqlite3_busy_timeout(db_, 2000);
    if (existed) {
      // A garbage file opens fine and fails on the first statement that reads it;
      // quick_check also finds a valid header in front of a truncated body.
      std::string check;
      if (!queryText("PRAGMA quick_check", check)) return fail();
      if (check != "ok") {
        close();
        return {"integrity check failed: " + check, true};
      }
      // A sound database made by something else: using it would fail at every
      // write (no table) or mix our values into another program's data.
      std::string why;
      if (!schemaIsOurs(why)) {
        close();
        return {why, true};
      }
    }
    // After the checks, so that a file moved aside is kept as it was.
    if (!exec("PRAGMA journal_mode=WAL") || !exec("PRAGMA synchronous=NORMAL")) return fail();
    if (!exec(kSchema) || !prepare(kUpsertSql, upsert_) || !prepare(kSelectSql, select_) ||
        !prepare(kDeleteSql, delete_) || !prepare(kDeleteAllSql, deleteAll_))
      return fail();
    return {};
  }

  bool isOpen() const { return db_ != nullptr; }
  bool begin() { return exec("BEGIN IMMEDIATE"); }
  bool commit() {
    if (exec("COMMIT")) return true;
    exec("ROLLBACK");
    return false;
  }
  std::string lastError() const { return db_ ? sqlite3_errmsg(db_) : "not open"; }

  bool write(std::string_view key, const Value& value) {
    sqlite3_stmt* s = upsert_.stmt;
    ResetOnExit reset{s};
    bindKey(s, key);
    sqlite3_bind_int(s, 2, static_cast<int>(value.index()));
    if (auto* i = std::get_if<int>(&value)) sqlite3_bind_int64(s, 3, *i);
    if (auto* f = std::get_if<float>(&value)) sqlite3_bind_double(s, 4, *f);
    if (auto* t = std::get_if<std::string>(&value))
      sqlite3_bind_text(s, 5, t->data(), static_cast<int>(t->size()), SQLITE_STATIC);
    return sqlite3_step(s) == SQLITE_DONE;
  }

  // False when the key is absent (or the read failed).
  bool read(std::string_view key, Value& out) {
    sqlite3_stmt* s = select_.stmt;
    ResetOnExit reset{s};
    bindKey(s, key);
    if (sqlite3_step(s) != SQLITE_ROW) return false;
    switch (static_cast<Kind>(sqlite3_column_int(s, 0))) {
      case Kind::Int: out = static_cast<int>(sqlite3_column_int64(s, 1)); return true;
      case Kind::Float: out = static_cast<float>(sqlite3_column_double(s, 2)); return true;
      case Kind::Text: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 3));
        out = std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(s, 3)));
        return true;
      }
    }
    return false;  // a kind this version does not know reads as absent
  }

  bool remove(std::string_view key) {
    sqlite3_stmt* s = delete_.stmt;
    ResetOnExit reset{s};
    bindKey(s, key);
    return sqlite3_step(s) == SQLITE_DONE;
  }

  bool removeAll() {
    ResetOnExit reset{deleteAll_.stmt};
    return sqlite3_step(deleteAll_.stmt) == SQLITE_DONE;
  }

 private:
  OpenFailure fail() {
    OpenFailure f{lastError(), false};
    const int code = db_ ? sqlite3_errcode(db_) & 0xff : SQLITE_CANTOPEN;
    f.badFile = code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
    close();
    return f;
  }

  void close() {
    for (Statement* st : {&upsert_, &select_, &delete_, &deleteAll_}) {
      sqlite3_finalize(st->stmt);
      st->stmt = nullptr;
    }
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
  }

  bool exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

  bool prepare(const char* sql, Statement& out) {
    return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &out.stmt, nullptr) == SQLITE_OK;
  }

  // True for a fresh file (no tables) or one whose only table is ours, with
  // our columns; otherwise `why` says what is there instead.
  bool schemaIsOurs(std::string& why) {
    Statement tables;
    if (!prepare("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name", tables)) {
      why = lastError();
      return false;
    }
    std::vector<std::string> names;
    while (sqlite3_step(tables.stmt) == SQLITE_ROW) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(tables.stmt, 0));
      names.emplace_back(text ? text : "");
    }
    if (names.empty()) return true;
    if (names != std::vector<std::string>{"settings"}) {
      why = "not a settings file: it holds the table(s)";
      for (const std::string& n : names) why += " '" + n + "'";
      return false;
    }
    Statement columns;
    if (!prepare("SELECT name FROM pragma_table_info('settings') ORDER BY cid", columns)) {
      why = lastError();
      return false;
    }
    std::vector<std::string> got;
    while (sqlite3_step(columns.stmt) == SQLITE_ROW) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(columns.stmt, 0));
      got.emplace_back(text ? text : "");
    }
    if (got != std::vector<std::string>{"key", "kind", "ival", "fval", "sval"}) {
      why = "not a settings file: its table 'settings' has other columns";
      return false;
    }
    return true;
  }

  // The first column of the first row as text.
  bool queryText(const char* sql, std::string& out) {
    Statement st;
    if (!prepare(sql, st)) return false;
    int rc = sqlite3_step(st.stmt);
    if (rc == SQLITE_ROW) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st.stmt, 0));
      out = text ? text : "";
      return true;
    }
    return rc == SQLITE_DONE;
  }

  sqlite3* db_ = nullptr;
  Statement upsert_, select_, delete_, deleteAll_;
};

// Moves `file` (and its journal companions, which belong to it) to
// `<file>.bad-<unix seconds>`; returns the new path, or empty on failure.
fs::path moveAside(const fs::path& file) {
  std::string base = file.string() + ".bad-" + std::to_string(std::time(nullptr));
  fs::path target = base;
  std::error_code ec;
  for (int n = 1; fs::exists(target, ec); ++n) target = base + "-" + std::to_string(n);
  fs::rename(file, target, ec);
  if (ec) return {};
  for (const char* suffix : {"-wal", "-shm"}) {
    fs::path companion = file.string() + suffix;
    if (fs::exists(companion, ec)) fs::rename(companion, target.string() + suffix, ec);
  }
  return target;
}

}  // namespace

struct Settings::Impl {
  World& world;
  fs::path file;
  Database db;
  int batchDepth = 0;  // open Settings::Batch scopes
  // Used when there is no file: the world's data is scratch, or the file
  // could not be opened. Values for this run.
  std::map<std::string, Value, std::less<>> memory;

  Impl(World& w) : world(w), file(w.dataDir() / "settings.db") {}

  void open() {
    // Thrown away with its folder after the run: nothing to keep, so no
    // database, journal or sync at all.
    if (world.config().scratchData) return;
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (ec) {
      world.log().error("settings: cannot create the folder " + file.parent_path().string() + ": " +
                        ec.message() + "; keeping settings in memory for this run");
      return;
    }
    OpenFailure first = db.open(file);
    if (!first.failed()) return;
    // One line says what was wrong and what was done about it.
    std::string line = "settings: cannot open " + file.string() + " (" + first.why + ")";
    fs::path aside = first.badFile ? moveAside(file) : fs::path();
    if (aside.empty()) {
      line += "; keeping settings in memory for this run";
    } else {
      line += "; moved it aside to " + aside.string();
      OpenFailure retry = db.open(file);
      if (!retry.failed()) line += " and started a fresh store";
      else line += "; keeping settings in memory for this run (" + retry.why + ")";
    }
    world.log().error(line);
    // Progress is at stake: say it where a player sees it, not only in the log.
    if (!world.log().echoToStderr) std::fprintf(stderr, "%s\n", line.c_str());
  }

  bool read(std::string_view key, Value& out) {
    if (db.isOpen()) return db.read(key, out);
    auto it = memory.find(key);
    if (it == memory.end()) return false;
    out = it->second;
    return true;
  }

  void write(std::string_view key, Value value) {
    if (!db.isOpen()) {
      memory.insert_or_assign(std::string(key), std::move(value));
      return;
    }
    if (!db.write(key, value))
      world.log().error("settings: cannot store '" + std::string(key) + "': " + db.lastError());
  }

  template <class T>
  T get(std::string_view key, T fallback) {
    Value v;
    if (!read(key, v)) return fallback;
    if (auto* t = std::get_if<T>(&v)) return std::move(*t);
    return fallback;
  }
};

Settings::Settings(World& world) : impl_(std::make_unique<Impl>(world)) { impl_->open(); }

Settings::~Settings() = default;

int Settings::getInt(std::string_view key, int fallback) const { return impl_->get<int>(key, fallback); }

float Settings::getFloat(std::string_view key, float fallback) const {
  return impl_->get<float>(key, fallback);
}

std::string Settings::getString(std::string_view key, std::string_view fallback) const {
  return impl_->get<std::string>(key, std::string(fallback));
}

void Settings::setInt(std::string_view key, int value) { impl_->write(key, value); }
void Settings::setFloat(std::string_view key, float value) { impl_->write(key, value); }
void Settings::setString(std::string_view key, std::string_view value) {
  impl_->write(key, std::string(value));
}

bool Settings::has(std::string_view key) const {
  Value v;
  return impl_->read(key, v);
}

void Settings::deleteKey(std::string_view key) {
  if (!impl_->db.isOpen()) {
    if (auto it = impl_->memory.find(key); it != impl_->memory.end()) impl_->memory.erase(it);
    return;
  }
  if (!impl_->db.remove(key))
    impl_->world.log().error("settings: cannot delete '" + std::string(key) + "': " + impl_->db.lastError());
}

void Settings::deleteAll() {
  impl_->memory.clear();
  if (impl_->db.isOpen() && !impl_->db.removeAll())
    impl_->world.log().error("settings: cannot delete all: " + impl_->db.lastError());
}

bool Settings::persistent() const { return impl_->db.isOpen(); }

Settings::Batch::Batch(Settings& settings) : settings_(settings) {
  Impl& impl = *settings_.impl_;
  if (impl.batchDepth++ == 0 && impl.db.isOpen() && !impl.db.begin())
    impl.world.log().error("settings: cannot begin a batch of writes: " + impl.db.lastError());
}

Settings::Batch::~Batch() {
  Impl& impl = *settings_.impl_;
  if (--impl.batchDepth == 0 && impl.db.isOpen() && !impl.db.commit())
    impl.world.log().error("settings: cannot commit a batch of writes: " + impl.db.lastError());
}

}  // namespace engine
