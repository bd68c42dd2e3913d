// `CallbackList<Args...>`, the ordered list of callbacks a class exposes:
// - ordered; `add` appends, `remove` takes out the last entry equal to the
//   given one and does nothing when there is none;
// - adding and removing replace the whole list atomically (a copy is made and
//   swapped in under a lock), so any thread may add or remove while another
//   raises;
// - `raise` calls a snapshot of the entries in order; raising an empty list
//   does nothing; errors are not caught (the host's boundary sees them);
// - `snapshot()` hands the list on as one action: later changes do not reach it;
// - `connect` returns a `CallbackConnection` that removes the entry when it is
//   destroyed (it holds the list weakly, so either may go first).
#pragma once

#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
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
    state_->store(other.state_->load());
  }
  CallbackList& operator=(const CallbackList& other) {
    if (this != &other) state_->store(other.state_->load());
    return *this;
  }

  void add(Entry entry) { state_->add(std::move(entry)); }
  void remove(const Entry& entry) { state_->remove(entry); }

  [[nodiscard]] CallbackConnection connect(Entry entry);

  void raise(Args... args) const {
    const std::shared_ptr<const Entries> entries = state_->load();
    for (const Entry& entry : *entries) entry(args...);
  }

  // The list as one action: a snapshot of the entries at this moment.
  std::function<void(Args...)> snapshot() const {
    std::shared_ptr<const Entries> entries = state_->load();
    return [entries](Args... args) {
      for (const Entry& entry : *entries) entry(args...);
    };
  }

  // The entries at this moment, as one immutable snapshot.
  std::shared_ptr<const Entries> entries() const { return state_->load(); }

  std::size_t size() const { return state_->load()->size(); }
  bool empty() const { return size() == 0; }
  bool contains(const Entry& entry) const {
    const auto entries = state_->load();
    for (const Entry& e : *entries)
      if (e == entry) return true;
    return false;
  }
  void clear() { state_->store(std::make_shared<const Entries>()); }

 private:
  friend class CallbackConnection;

  // The entries live in an immutable vector that is swapped whole under a
  // small lock; a raise takes the current vector and walks it unlocked.
  struct State {
    mutable std::mutex mutex;
    std::shared_ptr<const Entries> current = std::make_shared<const Entries>();

    std::shared_ptr<const Entries> load() const {
      std::lock_guard lock(mutex);
      return current;
    }
    void store(std::shared_ptr<const Entries> entries) {
      std::lock_guard lock(mutex);
      current = std::move(entries);
    }
    void add(Entry entry) {
      std::lock_guard lock(mutex);
      auto copy = std::make_shared<Entries>(*current);
      copy->push_back(std::move(entry));
      current = std::move(copy);
    }
    void remove(const Entry& entry) {
      std::lock_guard lock(mutex);
      for (auto it = current->rbegin(); it != current->rend(); ++it) {
        if (*it == entry) {
          auto copy = std::make_shared<Entries>(*current);
          copy->erase(copy->begin() + (std::distance(it, current->rend()) - 1));
          current = std::move(copy);
          return;
        }
      }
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
