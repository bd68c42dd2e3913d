#include "platform/engine/RoutineFramePool.h"

#include <array>
#include <cstddef>
#include <new>

namespace engine {

namespace {

constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 32;  // up to 2 KiB

struct FreeBlock {
  FreeBlock* next;
};

// A run of blocks of one class taken from the heap at once; the blocks
// follow this header.
struct Chunk {
  Chunk* next;
};
static_assert(sizeof(Chunk) <= kGranule);

// A class that runs dry takes as many new blocks as it has made so far, and
// at least enough for a fight's effects going at once (a flash and a shell
// per shot of a dozen guns), so that a fight whose routines reach a new peak
// now and then is done with the heap after its first run or two, the way a
// vector's room grows.
constexpr std::size_t kFirstRun = 64;

struct Pool {
  std::array<FreeBlock*, kClasses> free{};
  std::array<std::size_t, kClasses> made{};
  Chunk* chunks = nullptr;
  std::size_t created = 0;

  ~Pool() {
    while (chunks != nullptr) {
      Chunk* next = chunks->next;
      ::operator delete(chunks);
      chunks = next;
    }
  }

  // Fills the class's free list with a new run of blocks.
  void grow(std::size_t index) {
    const std::size_t blockSize = (index + 1) * kGranule;
    const std::size_t count = made[index] < kFirstRun ? kFirstRun : made[index];
    auto* chunk = static_cast<Chunk*>(::operator new(kGranule + count * blockSize));
    chunk->next = chunks;
    chunks = chunk;
    auto* first = reinterpret_cast<std::byte*>(chunk) + kGranule;
    for (std::size_t i = count; i-- > 0;) {
      auto* block = reinterpret_cast<FreeBlock*>(first + i * blockSize);
      block->next = free[index];
      free[index] = block;
    }
    made[index] += count;
    created += count;
  }
};

thread_local Pool pool;

std::size_t classOf(std::size_t size) {
  return (size + kGranule - 1) / kGranule - 1;
}

}  // namespace

void* RoutineFramePool::allocate(std::size_t size) {
  const std::size_t index = classOf(size);
  if (index >= kClasses) return ::operator new(size);
  if (pool.free[index] == nullptr) pool.grow(index);
  FreeBlock* block = pool.free[index];
  pool.free[index] = block->next;
  return block;
}

void RoutineFramePool::release(void* block, std::size_t size) noexcept {
  const std::size_t index = classOf(size);
  if (index >= kClasses) {
    ::operator delete(block);
    return;
  }
  auto* freed = static_cast<FreeBlock*>(block);
  freed->next = pool.free[index];
  pool.free[index] = freed;
}

std::size_t RoutineFramePool::blocksCreated() {
  return pool.created;
}

}  // namespace engine
