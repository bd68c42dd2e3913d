// `CallbackList<Args...>`, the ordered list of callbacks a class exposes:
// - ordered; `add` appends, `remove` takes out the last entry equal to the
//   given one and does nothing when there is none;
// - adding and removing replace the whole list atomically (a copy is made and
//   swapped in), so any thread may add or remove while another raises;
// - `raise` calls a snapshot of the entries in order; raising an empty list
//   does nothing; errors are not caught (the host's boundary sees them);
// - `snapshot()` hands the list on as one action: later changes do not reach it;
// - `connect` returns a `CallbackConnection` that removes the entry when it is
//   destroyed (it holds the list weakly, so either may go first).
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Callback.h"
#include "platform/engine/CallbackConnection.h"

namespace engine {

template <typename... Args>
class CallbackList {
 public:
  using Entry = Callback<Args...>;
  using Entries = std::vector<Entry>;

  CallbackList() : state_(std::make_shared<State>()) {}
  // A copied list starts with the same entries but is a list of its own.
  CallbackList(const CallbackList& other) : state_(std::make_shared<State>()) {
    state_->entries.store(other.state_->entries.load());
  }
  CallbackList& operator=(const CallbackList& other) {
    if (this != &other) state_->entries.store(other.state_->entries.load());
    return *this;
  }

  void add(Entry entry) { state_->add(std::move(entry)); }
  void remove(const Entry& entry) { state_->remove(entry); }

  [[nodiscard]] CallbackConnection connect(Entry entry);

  void raise(Args... args) const {
    const std::shared_ptr<const Entries> entries = state_->entries.load();
    for (const Entry& entry : *entries) entry(args...);
  }

  // The list as one action: a snapshot of the entries at this moment.
  std::function<void(Args...)> snapshot() const {
    std::shared_ptr<const Entries> entries = state_->entries.load();
    return [entries](Args... args) {
      for (const Entry& entry : *entries) entry(args...);
    };
  }

  // The entries at this moment, as one immutable snapshot.
  std::shared_ptr<const Entries> entries() const { return state_->entries.load(); }

  std::size_t size() const { return state_->entries.load()->size(); }
  bool empty() const { return size() == 0; }
  bool contains(const Entry& entry) const {
    const auto entries = state_->entries.load();
    for (const Entry& e : *entries)
      if (e == entry) return true;
    return false;
  }
  void clear() { state_->entries.store(std::make_shared<const Entries>()); }

 private:
  friend class CallbackConnection;

  struct State {
    std::atomic<std::shared_ptr<const Entries>> entries{std::make_shared<const Entries>()};

    void add(Entry entry) {
      std::shared_ptr<const Entries> current = entries.load();
      std::shared_ptr<const Entries> next;
      do {
        auto copy = std::make_shared<Entries>(*current);
        copy->push_back(entry);
        next = std::move(copy);
      } while (!entries.compare_exchange_weak(current, next));
    }

    void remove(const Entry& entry) {
      std::shared_ptr<const Entries> current = entries.load();
      std::shared_ptr<const Entries> next;
      do {
        auto copy = std::make_shared<Entries>(*current);
        bool found = false;
        for (auto it = copy->rbegin(); it != copy->rend(); ++it) {
          if (*it == entry) {
            copy->erase(std::next(it).base());
            found = true;
            break;
          }
        }
        if (!found) return;
        next = std::move(copy);
      } while (!entries.compare_exchange_weak(current, next));
    }
  };

  std::shared_ptr<State> state_;
};

template <typename... Args>
CallbackConnection CallbackList<Args...>::connect(Entry entry) {
  add(entry);
  std::weak_ptr<State> weak = state_;
  return CallbackConnection([weak, entry] {
    if (auto state = weak.lock()) state->remove(entry);
  });
}

}  // namespace engine
