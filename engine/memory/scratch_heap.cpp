#include "engine/memory/scratch_heap.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || defined(__EMSCRIPTEN__)
#define DRAWGUARD_SCRATCH_HEAP 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define DRAWGUARD_SCRATCH_HEAP 0
#endif
#endif
#ifndef DRAWGUARD_SCRATCH_HEAP
#define DRAWGUARD_SCRATCH_HEAP 1
#endif

#if DRAWGUARD_SCRATCH_HEAP
#include <pthread.h>
#include <sys/mman.h>
#endif

namespace engine {

#if DRAWGUARD_SCRATCH_HEAP

namespace {

constexpr std::size_t kChunkSize = 64 * 1024;
// Larger blocks go to malloc: few of them, and a chunk should hold many blocks.
constexpr std::size_t kLargestBlock = 4 * 1024;
constexpr std::size_t kMaxAlign = 64;
constexpr std::size_t kPlainAlign = __STDCPP_DEFAULT_NEW_ALIGNMENT__;
// Address space only (no memory is taken until a chunk is first written);
// when it is used up, scopes carry on with malloc.
constexpr std::size_t kReserve = std::size_t(1) << 32;

// A chunk counts its blocks without a locked instruction on the carving
// thread's own path: its frees and carvings are plain counts, and only a
// block freed by another thread touches an atomic one.
struct alignas(kMaxAlign) ChunkHead {
  std::uint64_t carved = 0;                       // blocks handed out
  std::uint64_t freedHere = 0;                    // ... freed by the carving thread
  std::atomic<std::uint64_t> freedElsewhere{0};   // ... freed by other threads
  std::uint32_t owner = 0;                        // the carving thread's number
  bool retired = false;                           // full, or its scope has ended
  ChunkHead* prev = nullptr;                      // in the owner's list of retired chunks still in use
  ChunkHead* next = nullptr;                      // ... or in the free list
};

// A thread's scope: where it carves, and its retired chunks still in use.
struct Cursor {
  bool inScope = false;
  bool active = false;  // in a scope and not paused
  std::uint32_t number = 0;  // 0 until the thread's first scope
  ChunkHead* chunk = nullptr;
  char* next = nullptr;
  char* end = nullptr;
  ChunkHead* inUse = nullptr;
};

std::atomic<std::uintptr_t> g_base{0};  // the reserve's start, set once
std::mutex g_mutex;                     // the reserve's carving and the free list
std::uintptr_t g_carved = 0;            // end of the chunks taken from the reserve
ChunkHead* g_free = nullptr;
std::size_t g_chunks = 0;
std::size_t g_freeChunks = 0;
bool g_failed = false;  // the reserve could not be mapped
std::atomic<std::uint32_t> g_threads{0};

thread_local Cursor t_cursor;

// A child forked while another thread holds the lock would never get it:
// the lock is held across fork, as malloc does with its own.
void lockForFork() { g_mutex.lock(); }
void unlockAfterFork() { g_mutex.unlock(); }

bool reserve() {
  if (g_base.load(std::memory_order_relaxed)) return true;
  if (g_failed) return false;
  void* p = mmap(nullptr, kReserve + kChunkSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE,
                 -1, 0);
  if (p == MAP_FAILED) {
    g_failed = true;
    return false;
  }
  // Chunks are aligned to their size, so a block finds its chunk by masking.
  const auto start = (reinterpret_cast<std::uintptr_t>(p) + kChunkSize - 1) & ~(kChunkSize - 1);
  g_carved = start;
  g_base.store(start, std::memory_order_release);
  pthread_atfork(lockForFork, unlockAfterFork, unlockAfterFork);
  return true;
}

bool owns(const void* p) {
  const std::uintptr_t base = g_base.load(std::memory_order_relaxed);
  const auto at = reinterpret_cast<std::uintptr_t>(p);
  return base != 0 && at >= base && at < base + kReserve;
}

ChunkHead* chunkOf(const void* p) {
  return reinterpret_cast<ChunkHead*>(reinterpret_cast<std::uintptr_t>(p) & ~(kChunkSize - 1));
}

bool allFreed(const ChunkHead& c) {
  return c.carved == c.freedHere + c.freedElsewhere.load(std::memory_order_acquire);
}

void unlinkInUse(Cursor& cursor, ChunkHead* c) {
  if (c->prev) c->prev->next = c->next;
  else cursor.inUse = c->next;
  if (c->next) c->next->prev = c->prev;
  c->prev = c->next = nullptr;
}

void recycle(ChunkHead* c) {
  std::lock_guard lock(g_mutex);
  c->next = g_free;
  g_free = c;
  ++g_freeChunks;
}

// The cursor's chunk is carved no more: free for reuse at once when nothing
// in it lives, else kept in the list until its last block goes.
void retire(Cursor& cursor) {
  ChunkHead* c = cursor.chunk;
  cursor.chunk = nullptr;
  cursor.next = cursor.end = nullptr;
  if (!c) return;
  c->retired = true;
  if (allFreed(*c)) {
    recycle(c);
    return;
  }
  c->next = cursor.inUse;
  if (c->next) c->next->prev = c;
  cursor.inUse = c;
}

// Chunks whose last block another thread freed are only seen here.
void sweep(Cursor& cursor) {
  for (ChunkHead* c = cursor.inUse; c;) {
    ChunkHead* next = c->next;
    if (allFreed(*c)) {
      unlinkInUse(cursor, c);
      recycle(c);
    }
    c = next;
  }
}

ChunkHead* takeChunk(std::uint32_t owner) {
  ChunkHead* c = nullptr;
  {
    std::lock_guard lock(g_mutex);
    if (g_free) {
      c = g_free;
      g_free = c->next;
      --g_freeChunks;
    } else if (reserve() && g_carved + kChunkSize <= g_base.load(std::memory_order_relaxed) + kReserve) {
      c = reinterpret_cast<ChunkHead*>(g_carved);
      g_carved += kChunkSize;
      ++g_chunks;
    }
  }
  if (c) {
    c = new (c) ChunkHead;
    c->owner = owner;
  }
  return c;
}

// Swaps the cursor's full chunk for a fresh one; false when none is left.
bool refill(Cursor& cursor) {
  retire(cursor);
  ChunkHead* c = takeChunk(cursor.number);
  if (!c) return false;
  cursor.chunk = c;
  cursor.next = reinterpret_cast<char*>(c) + sizeof(ChunkHead);
  cursor.end = reinterpret_cast<char*>(c) + kChunkSize;
  return true;
}

// A block from the scope's chunk, or nullptr for malloc to serve.
void* carve(std::size_t size, std::size_t align) {
  Cursor& c = t_cursor;
  if (!c.active || size > kLargestBlock || align > kMaxAlign) return nullptr;
  size = (size + 15) & ~std::size_t(15);
  auto at = (reinterpret_cast<std::uintptr_t>(c.next) + align - 1) & ~(align - 1);
  if (!c.chunk || at + size > reinterpret_cast<std::uintptr_t>(c.end)) {
    if (!refill(c)) return nullptr;
    at = (reinterpret_cast<std::uintptr_t>(c.next) + align - 1) & ~(align - 1);
  }
  c.next = reinterpret_cast<char*>(at + size);
  ++c.chunk->carved;
  return reinterpret_cast<void*>(at);
}

void freeBlock(void* p) {
  ChunkHead* c = chunkOf(p);
  Cursor& cursor = t_cursor;
  if (c->owner != cursor.number || cursor.number == 0) {
    c->freedElsewhere.fetch_add(1, std::memory_order_release);
    return;
  }
  ++c->freedHere;
  if (c->retired && allFreed(*c)) {
    unlinkInUse(cursor, c);
    recycle(c);
  }
}

void* allocate(std::size_t size, std::size_t align) {
  if (void* p = carve(size, align)) return p;
  if (size == 0) size = 1;
  while (true) {
    void* p = align > kPlainAlign
                  ? std::aligned_alloc(align, (size + align - 1) & ~(align - 1))
                  : std::malloc(size);
    if (p) return p;
    std::new_handler handler = std::get_new_handler();
    if (!handler) return nullptr;
    handler();
  }
}

void* allocateOrThrow(std::size_t size, std::size_t align) {
  if (void* p = allocate(size, align)) return p;
  throw std::bad_alloc();
}

void release(void* p) noexcept {
  if (!p) return;
  if (owns(p)) {
    freeBlock(p);
  } else {
    std::free(p);
  }
}

}  // namespace

ScratchHeap::Scope::Scope() {
  Cursor& c = t_cursor;
  if (c.inScope) return;
  if (c.number == 0) c.number = g_threads.fetch_add(1) + 1;
  c.inScope = c.active = true;
  owner_ = true;
}

ScratchHeap::Scope::~Scope() {
  if (!owner_) return;
  Cursor& c = t_cursor;
  c.inScope = c.active = false;
  retire(c);
  sweep(c);
}

ScratchHeap::Pause::Pause() : wasActive_(t_cursor.active) { t_cursor.active = false; }
ScratchHeap::Pause::~Pause() { t_cursor.active = wasActive_; }

void* ScratchHeap::allocate(std::size_t size) { return engine::allocate(size, kPlainAlign); }
void ScratchHeap::free(void* block) { release(block); }

bool ScratchHeap::enabled() {
  std::lock_guard lock(g_mutex);
  return reserve();
}

ScratchHeap::Usage ScratchHeap::usage() {
  std::lock_guard lock(g_mutex);
  return {g_chunks, g_freeChunks};
}

#else  // the build's own allocator checks or owns the memory

ScratchHeap::Scope::Scope() {}
ScratchHeap::Scope::~Scope() {}
ScratchHeap::Pause::Pause() {}
ScratchHeap::Pause::~Pause() {}
void* ScratchHeap::allocate(std::size_t size) { return std::malloc(size); }
void ScratchHeap::free(void* block) { std::free(block); }
bool ScratchHeap::enabled() { return false; }
ScratchHeap::Usage ScratchHeap::usage() { return {}; }

#endif

}  // namespace engine

#if DRAWGUARD_SCRATCH_HEAP

// The program's allocation functions: every `new` and `delete` of the
// process, libraries included, comes here, so that a block is always freed by
// the heap that made it.
namespace {
constexpr std::size_t kPlain = engine::kPlainAlign;
std::size_t alignOf(std::align_val_t a) { return static_cast<std::size_t>(a); }
}  // namespace

void* operator new(std::size_t size) { return engine::allocateOrThrow(size, kPlain); }
void* operator new[](std::size_t size) { return engine::allocateOrThrow(size, kPlain); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return engine::allocate(size, kPlain); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return engine::allocate(size, kPlain); }
void* operator new(std::size_t size, std::align_val_t a) { return engine::allocateOrThrow(size, alignOf(a)); }
void* operator new[](std::size_t size, std::align_val_t a) { return engine::allocateOrThrow(size, alignOf(a)); }
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  return engine::allocate(size, alignOf(a));
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  return engine::allocate(size, alignOf(a));
}

void operator delete(void* p) noexcept { engine::release(p); }
void operator delete[](void* p) noexcept { engine::release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { engine::release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { engine::release(p); }
void operator delete(void* p, std::size_t) noexcept { engine::release(p); }
void operator delete[](void* p, std::size_t) noexcept { engine::release(p); }
void operator delete(void* p, std::align_val_t) noexcept { engine::release(p); }
void operator delete[](void* p, std::align_val_t) noexcept { engine::release(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { engine::release(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { engine::release(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { engine::release(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { engine::release(p); }

#endif
