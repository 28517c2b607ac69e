/*
 * Keeps events in one SQLite table and reads them back in the order they were added. The
 * constructor opens the database and creates the table if needed; adding and reading then prepare
 * a fresh statement per call on that one connection. Reading goes through a single paged query
 * keyed on the id, and the full list is that query without a limit. Failures to open, prepare or
 * insert are thrown as runtime_error with SQLite's own message.
 */
#include "tools/logserver/event_store.h"

#include <sqlite3.h>

#include <memory>
#include <stdexcept>

namespace logserver {

namespace {

// Finalizes a statement on return and on a throw alike; sqlite3_close refuses to close a
// connection that still has open statements.
struct StatementDeleter {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

Statement prepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK)
    throw std::runtime_error(std::string("log store: ") + sqlite3_errmsg(db));
  return Statement(raw);
}

std::string columnText(sqlite3_stmt* s, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
  // The explicit length keeps text with embedded zero bytes whole. A NULL column becomes an empty
  // string.
  return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(s, column))) : std::string();
}

}  // namespace

EventStore::EventStore(const std::string& path) {
  if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) {
    std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
    // SQLite usually hands out a connection even when opening fails, and it has to be closed. The
    // message is copied first because it belongs to that connection.
    sqlite3_close(db_);
    db_ = nullptr;
    throw std::runtime_error("cannot open " + path + ": " + why);
  }
  char* error = nullptr;
  const char* schema =
      "PRAGMA journal_mode=WAL;"
      "CREATE TABLE IF NOT EXISTS events ("
      " id INTEGER PRIMARY KEY AUTOINCREMENT,"
      " kind TEXT NOT NULL, query TEXT NOT NULL, body TEXT NOT NULL, time INTEGER NOT NULL);";
  if (sqlite3_exec(db_, schema, nullptr, nullptr, &error) != SQLITE_OK) {
    std::string why = error ? error : "unknown error";
    sqlite3_free(error);
    // The destructor does not run when a constructor throws, so the connection is closed here.
    sqlite3_close(db_);
    db_ = nullptr;
    throw std::runtime_error("cannot set up " + path + ": " + why);
  }
}

EventStore::~EventStore() { sqlite3_close(db_); }

std::int64_t EventStore::add(const std::string& kind, const std::string& query, const std::string& body,
                             std::int64_t time) {
  Statement s = prepare(db_, "INSERT INTO events (kind, query, body, time) VALUES (?1, ?2, ?3, ?4)");
  // Parameters count from 1, whereas result columns count from 0.
  sqlite3_bind_text(s.get(), 1, kind.data(), static_cast<int>(kind.size()), SQLITE_TRANSIENT);
  sqlite3_bind_text(s.get(), 2, query.data(), static_cast<int>(query.size()), SQLITE_TRANSIENT);
  sqlite3_bind_text(s.get(), 3, body.data(), static_cast<int>(body.size()), SQLITE_TRANSIENT);
  sqlite3_bind_int64(s.get(), 4, time);
  if (sqlite3_step(s.get()) != SQLITE_DONE) throw std::runtime_error(std::string("log store: ") + sqlite3_errmsg(db_));
  return sqlite3_last_insert_rowid(db_);
}

// Ids start at 1, so "after 0" takes in the first event.
std::vector<StoredEvent> EventStore::list() const { return page(0, -1); }

// To go on, pass the last id received: with ids 1, 2 and 5 stored, afterId 2 gives 5.
std::vector<StoredEvent> EventStore::page(std::int64_t afterId, int limit) const {
  // A negative LIMIT is none at all.
  Statement s = prepare(db_, "SELECT id, kind, query, body, time FROM events WHERE id > ?1 ORDER BY id LIMIT ?2");
  sqlite3_bind_int64(s.get(), 1, afterId);
  sqlite3_bind_int(s.get(), 2, limit);
  std::vector<StoredEvent> out;
  while (sqlite3_step(s.get()) == SQLITE_ROW) {
    out.push_back({sqlite3_column_int64(s.get(), 0), columnText(s.get(), 1), columnText(s.get(), 2),
                   columnText(s.get(), 3), sqlite3_column_int64(s.get(), 4)});
  }
  return out;
}

}  // namespace logserver
