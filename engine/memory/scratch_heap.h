#pragma once
// A heap for work whose allocations nearly all end together: a headless
// attempt, where a world is built, run for a few thousand steps and torn
// down. While a thread holds a ScratchHeap::Scope, its small `new`s are carved
// in order out of 64 KiB chunks and `delete` only counts a chunk's blocks
// down; a chunk is reused once its count is back at zero. Allocating is a
// pointer bump and freeing a decrement, where malloc searches bins and merges
// neighbours, and a world's objects lie side by side in the order they were
// made. A block that outlives its scope (a cache filled on the way) keeps only
// its own chunk from being reused.
//
// Any thread may free a block; only the scope's own thread carves from it.
// Large blocks, other threads and code outside a scope get malloc's memory as
// always. Sanitizer and browser builds leave it off: their allocators check
// or own the memory.
//
//   {
//     engine::ScratchHeap::Scope heap;
//     World world(config);  // and everything it makes
//     ...
//   }
#include <cstddef>

namespace engine {

class ScratchHeap {
 public:
  class Scope {
   public:
    Scope();
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    bool owner_ = false;  // false for a scope inside another on the same thread
  };

  // Within a scope, what is made to last (a process-wide cache filled on the
  // way) is made under a Pause: it then keeps no chunk from being reused.
  class Pause {
   public:
    Pause();
    ~Pause();
    Pause(const Pause&) = delete;
    Pause& operator=(const Pause&) = delete;

   private:
    bool wasActive_ = false;
  };

  // malloc and free by the same rules as `new` and `delete`, for libraries
  // that take allocation functions.
  static void* allocate(std::size_t size);
  static void free(void* block);

  // Whether scopes take effect in this build and process.
  static bool enabled();

  // Chunks taken from the address space so far, and how many of them are
  // free for reuse (the others hold live blocks or are being carved).
  struct Usage {
    std::size_t chunks = 0;
    std::size_t freeChunks = 0;
  };
  static Usage usage();
};

}  // namespace engine
