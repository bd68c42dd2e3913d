// The error the Java side raises: a missing class, field or method, an
// argument or result of the wrong kind, a released handle, or an exception
// thrown by Java code. The bridge catches nothing; the error travels to the
// caller and on to the host's error boundary, which logs its message.
#pragma once

#include <stdexcept>
#include <string>

namespace java {

class JavaError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace java
