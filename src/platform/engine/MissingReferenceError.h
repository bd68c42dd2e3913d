// The error raised when game code uses a reference that was never set or
// whose object has been destroyed. It reaches the host's error boundary like
// any other error; it is never undefined behaviour.
#pragma once

#include <stdexcept>
#include <string>

namespace engine {

class MissingReferenceError : public std::runtime_error {
 public:
  enum class Reason { Unassigned, Destroyed };

  MissingReferenceError(Reason reason, const std::string& typeName);

  Reason reason() const { return reason_; }

 private:
  Reason reason_;
};

}  // namespace engine
