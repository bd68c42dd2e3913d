// Leak checking off for the GL driver's own allocations: Mesa keeps caches
// (compiled shaders, its JIT's code, per-context tables) until the process
// ends and unloads its driver first, so LeakSanitizer sees them as leaks it
// cannot even name. A test that draws with GL holds one of these for as
// long as its context lives; AddressSanitizer's other checks stay on, and
// everything allocated outside that stretch is checked for leaks as usual.
// Does nothing without LeakSanitizer. Main thread only.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace client_test {

class DriverAllocations {
 public:
  DriverAllocations() {
#if defined(__SANITIZE_ADDRESS__)
    __lsan_disable();
#endif
  }
  ~DriverAllocations() {
#if defined(__SANITIZE_ADDRESS__)
    __lsan_enable();
#endif
  }
  DriverAllocations(const DriverAllocations&) = delete;
  DriverAllocations& operator=(const DriverAllocations&) = delete;
};

}  // namespace client_test
