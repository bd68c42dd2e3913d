// Gives a type's objects the memory of the last one freed, at once.
//
// The host frees a destroyed object at the end of the frame and the next
// object of the same size is often built right there. Ordinary allocators do
// that only now and then, and the sanitizers' allocators hold freed memory
// back on purpose, so a test that needs a new object at a dead one's address
// derives the type from `RecycledMemory<Type>`: freed blocks are kept and
// handed out again, most recent first. The test still checks that the new
// object landed where the old one was.
#pragma once

#include <cstddef>
#include <iterator>
#include <new>
#include <vector>

namespace testing_support {

template <typename T>
class RecycledMemory {
 public:
  static void* operator new(std::size_t size) {
    std::vector<Block>& blocks = spare().blocks;
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) {
      if (it->size == size) {
        void* memory = it->memory;
        blocks.erase(std::next(it).base());
        return memory;
      }
    }
    return ::operator new(size);
  }
  static void operator delete(void* memory, std::size_t size) noexcept {
    if (memory == nullptr) return;
    try {
      spare().blocks.push_back(Block{memory, size});
    } catch (...) {
      ::operator delete(memory, size);
    }
  }

 private:
  struct Block {
    void* memory;
    std::size_t size;
  };
  struct Spare {
    std::vector<Block> blocks;
    Spare() = default;
    Spare(const Spare&) = delete;
    Spare& operator=(const Spare&) = delete;
    ~Spare() {
      for (const Block& block : blocks) ::operator delete(block.memory, block.size);
    }
  };
  static Spare& spare() {
    static Spare blocks;
    return blocks;
  }
};

}  // namespace testing_support
