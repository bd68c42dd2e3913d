// Recycles the memory of routine frames, so that a routine started again and
// again (a muzzle flash per shot) costs no heap allocation once warm. Frames
// are sorted into size classes of 64 bytes up to 2 KiB; bigger ones go to
// the heap. A class takes its blocks from the heap in runs, each as long as
// all its runs so far, so a rising peak costs fewer and fewer trips to the
// heap. Freed blocks wait in a per-thread list for the next frame of their
// class and are given back only when the thread ends. Each thread has its
// own pool.
#pragma once

#include <cstddef>

namespace engine {

class RoutineFramePool {
 public:
  static void* allocate(std::size_t size);
  static void release(void* block, std::size_t size) noexcept;

  // Blocks taken from the heap so far (in use or waiting), for tests and
  // benchmarks.
  static std::size_t blocksCreated();
};

}  // namespace engine
