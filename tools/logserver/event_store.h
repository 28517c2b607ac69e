#pragma once
// The events the log server has accepted, in one SQLite file (or ":memory:").
// Every statement binds its values; nothing that arrives is put into SQL text.
// Not thread-safe on its own: the server serialises calls.
#include <cstdint>
#include <string>
#include <vector>

struct sqlite3;

namespace logserver {

struct StoredEvent {
  std::int64_t id = 0;
  std::string kind;   // the last path segment: "login", "logAd", ...
  std::string query;  // the query text as sent, still percent-encoded
  std::string body;   // the body text (form encoding undone)
  std::int64_t time = 0;  // arrival, milliseconds since 1970-01-01 UTC
};

class EventStore {
 public:
  // Opens or creates the file and its table; throws std::runtime_error when it cannot.
  explicit EventStore(const std::string& path);
  ~EventStore();
  EventStore(const EventStore&) = delete;
  EventStore& operator=(const EventStore&) = delete;

  // Returns the new event's id.
  std::int64_t add(const std::string& kind, const std::string& query, const std::string& body, std::int64_t time);
  std::vector<StoredEvent> list() const;
  // At most `limit` events with an id above `afterId`, oldest first.
  std::vector<StoredEvent> page(std::int64_t afterId, int limit) const;

 private:
  sqlite3* db_ = nullptr;
};

}  // namespace logserver
