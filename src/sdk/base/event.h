#pragma once
// A notification with any number of subscribers. It starts out holding a
// do-nothing handler, so raising it never needs an emptiness test.
//
// The handler list is immutable once built: add and remove make a new list
// and swap it in with a compare-and-swap loop, so a subscription made from
// another thread never tears a list that invoke() is walking. invoke() runs
// the list it found when it started; a handler added or removed meanwhile
// takes effect from the next invoke.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;
  // Names one subscription for remove(); never 0 (that is the do-nothing handler).
  using Token = std::uint64_t;

  Event() : handlers_(std::make_shared<const List>(List{{0, [](Args...) {}}})) {}
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  Token add(Handler handler) {
    const Token token = nextToken_.fetch_add(1);
    Entry entry{token, std::move(handler)};
    auto current = std::atomic_load(&handlers_);
    std::shared_ptr<const List> next;
    do {
      auto copy = *current;
      copy.push_back(entry);
      next = std::make_shared<const List>(std::move(copy));
    } while (!std::atomic_compare_exchange_strong(&handlers_, &current, next));
    return token;
  }

  // False when the token is unknown (already removed, or never handed out).
  bool remove(Token token) {
    if (token == 0) return false;
    auto current = std::atomic_load(&handlers_);
    std::shared_ptr<const List> next;
    do {
      auto copy = *current;
      auto gone = std::erase_if(copy, [token](const Entry& e) { return e.token == token; });
      if (gone == 0) return false;
      next = std::make_shared<const List>(std::move(copy));
    } while (!std::atomic_compare_exchange_strong(&handlers_, &current, next));
    return true;
  }

  void invoke(Args... args) const {
    auto list = std::atomic_load(&handlers_);
    for (const Entry& e : *list) e.handler(args...);
  }

  // Subscribers beyond the do-nothing handler.
  size_t subscriberCount() const { return std::atomic_load(&handlers_)->size() - 1; }

 private:
  struct Entry {
    Token token;
    Handler handler;
  };
  using List = std::vector<Entry>;

  std::shared_ptr<const List> handlers_;
  std::atomic<Token> nextToken_{1};
};
