// A game-side object that the Java side sees as an implementation of one
// Java interface. Java code calls its methods by name through
// `JavaVm::invokeProxy`, which checks that the interface declares the method
// and the argument kinds; `invoke` then runs on the Java caller's thread
// (often not the main thread), so game code must hand its work on to the
// main thread before touching game state.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/java/JavaValue.h"

namespace java {

class JavaProxy : public std::enable_shared_from_this<JavaProxy> {
 public:
  explicit JavaProxy(std::string interfaceName) : interfaceName_(std::move(interfaceName)) {}
  virtual ~JavaProxy() = default;
  JavaProxy(const JavaProxy&) = delete;
  JavaProxy& operator=(const JavaProxy&) = delete;

  const std::string& interfaceName() const { return interfaceName_; }

  // One method of the interface, by name. An implementation raises
  // `JavaError` (through `unknownMethod`) for a name it does not implement.
  virtual JavaValue invoke(std::string_view method, const JavaArgs& args) = 0;

 protected:
  [[noreturn]] void unknownMethod(std::string_view method) const;

 private:
  std::string interfaceName_;
};

}  // namespace java
