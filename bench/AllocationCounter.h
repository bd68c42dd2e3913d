// Counts the heap allocations of the benchmark process: the benchmark binary
// replaces the global allocation functions with counting ones. Any thread.
#pragma once

#include <cstdint>

namespace bench_support {

class AllocationCounter {
 public:
  // Allocations made by the whole process since it started.
  static std::uint64_t total();
};

}  // namespace bench_support
