// A game-side proxy for tests: records every call the Java side makes on it
// (method, arguments, thread) and lets a test wait for them. Safe to call
// from any thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/java/JavaProxy.h"
#include "platform/java/JavaValue.h"

namespace javaside_testing {

class RecordingProxy final : public java::JavaProxy {
 public:
  struct Call {
    std::string method;
    java::JavaArgs args;
    std::thread::id thread;
  };

  explicit RecordingProxy(std::string_view interfaceName)
      : java::JavaProxy(std::string(interfaceName)) {}

  static std::shared_ptr<RecordingProxy> make(std::string_view interfaceName) {
    return std::make_shared<RecordingProxy>(interfaceName);
  }

  // The proxy as an argument of a Java call.
  java::JavaValue value() { return java::JavaValue(shared_from_this()); }

  java::JavaValue invoke(std::string_view method, const java::JavaArgs& args) override {
    {
      std::lock_guard lock(mutex_);
      calls_.push_back(Call{std::string(method), args, std::this_thread::get_id()});
    }
    changed_.notify_all();
    return {};
  }

  std::vector<Call> calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
  }
  // The methods called so far, in order.
  std::vector<std::string> methods() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> names;
    for (const Call& call : calls_) names.push_back(call.method);
    return names;
  }
  bool waitForCalls(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return calls_.size() >= count; });
  }

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::vector<Call> calls_;
};

}  // namespace javaside_testing
