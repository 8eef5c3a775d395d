#pragma once
// Multicast events: handlers run synchronously in subscription order. Raising works on a
// snapshot, so handlers may subscribe or unsubscribe (themselves or others) while it runs;
// a handler removed during a raise is not called for the rest of that raise.
#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

using EventToken = long long;

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  // Subscribes; the optional owner lets the subscriber remove all its handlers at once.
  EventToken Add(Handler handler, const void* owner = nullptr) {
    auto entry = std::make_shared<Entry>(Entry{nextToken_++, owner, std::move(handler), true});
    entries_.push_back(entry);
    return entry->token;
  }
  EventToken operator+=(Handler handler) { return Add(std::move(handler)); }

  bool Remove(EventToken token) {
    return RemoveIf([token](const Entry& e) { return e.token == token; });
  }
  bool RemoveOwner(const void* owner) {
    return RemoveIf([owner](const Entry& e) { return owner && e.owner == owner; });
  }
  void Clear() {
    for (auto& e : entries_) e->live = false;
    entries_.clear();
  }

  void Raise(Args... args) const {
    auto snapshot = entries_;
    for (const auto& e : snapshot)
      if (e->live) e->handler(args...);
  }
  void operator()(Args... args) const { Raise(args...); }

  bool Empty() const { return entries_.empty(); }
  std::size_t Count() const { return entries_.size(); }

 private:
  struct Entry {
    EventToken token;
    const void* owner;
    Handler handler;
    bool live;
  };

  template <class Pred>
  bool RemoveIf(Pred pred) {
    bool removed = false;
    for (auto& e : entries_)
      if (pred(*e)) {
        e->live = false;
        removed = true;
      }
    std::erase_if(entries_, [](const auto& e) { return !e->live; });
    return removed;
  }

  std::vector<std::shared_ptr<Entry>> entries_;
  EventToken nextToken_ = 1;
};

}  // namespace engine
