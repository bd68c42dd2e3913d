// Removes one entry from a callback list when destroyed (or on `disconnect`).
// It holds the list weakly, so either the list or the connection may go first.
#pragma once

#include <functional>
#include <utility>

namespace engine {

class CallbackConnection {
 public:
  CallbackConnection() = default;
  CallbackConnection(CallbackConnection&& other) noexcept : remover_(std::move(other.remover_)) {
    other.remover_ = nullptr;
  }
  CallbackConnection& operator=(CallbackConnection&& other) noexcept {
    if (this != &other) {
      disconnect();
      remover_ = std::move(other.remover_);
      other.remover_ = nullptr;
    }
    return *this;
  }
  CallbackConnection(const CallbackConnection&) = delete;
  CallbackConnection& operator=(const CallbackConnection&) = delete;
  ~CallbackConnection() { disconnect(); }

  void disconnect() {
    if (remover_) {
      auto remover = std::move(remover_);
      remover_ = nullptr;
      remover();
    }
  }
  bool connected() const { return static_cast<bool>(remover_); }

 private:
  template <typename...>
  friend class CallbackList;
  explicit CallbackConnection(std::function<void()> remover) : remover_(std::move(remover)) {}

  std::function<void()> remover_;
};

}  // namespace engine
