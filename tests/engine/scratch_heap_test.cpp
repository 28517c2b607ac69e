// The scratch heap hands out blocks that never overlap, takes back a chunk
// once every block in it is freed (by any thread), and lets a survivor keep
// only its own chunk.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/memory/scratch_heap.h"

namespace {

using engine::ScratchHeap;

// Chunks holding live blocks or being carved.
long inUse() {
  const ScratchHeap::Usage u = ScratchHeap::usage();
  return static_cast<long>(u.chunks) - static_cast<long>(u.freeChunks);
}

// Blocks of many sizes, each filled with its own byte: a block that overlapped
// another would show the other's byte.
std::vector<std::unique_ptr<std::string>> fill(int count) {
  std::vector<std::unique_ptr<std::string>> blocks;
  for (int i = 0; i < count; ++i)
    blocks.push_back(std::make_unique<std::string>(static_cast<size_t>(17 + (i * 131) % 3000), static_cast<char>('a' + i % 26)));
  return blocks;
}

bool intact(const std::vector<std::unique_ptr<std::string>>& blocks) {
  for (size_t i = 0; i < blocks.size(); ++i)
    if (blocks[i]->find_first_not_of(static_cast<char>('a' + i % 26)) != std::string::npos) return false;
  return true;
}

class ScratchHeapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!ScratchHeap::enabled()) GTEST_SKIP() << "this build keeps its allocator's own memory";
  }
};

TEST_F(ScratchHeapTest, BlocksAreApartAndTheirChunksComeBackWhenAllAreFreed) {
  const long before = inUse();
  size_t chunksAfterFirst = 0;
  for (int round = 0; round < 20; ++round) {
    ScratchHeap::Scope heap;
    auto blocks = fill(2000);  // about 3 MB, over many chunks
    EXPECT_TRUE(intact(blocks));
    EXPECT_GT(inUse(), before + 10);
    blocks.clear();
    if (round == 0) chunksAfterFirst = ScratchHeap::usage().chunks;
  }
  EXPECT_EQ(inUse(), before);
  // Later rounds reused the first one's chunks.
  EXPECT_EQ(ScratchHeap::usage().chunks, chunksAfterFirst);
}

TEST_F(ScratchHeapTest, ASurvivorKeepsOnlyItsOwnChunk) {
  const long before = inUse();
  std::unique_ptr<std::string> survivor;
  {
    ScratchHeap::Scope heap;
    auto blocks = fill(2000);
    survivor = std::move(blocks[1000]);
  }
  EXPECT_EQ(inUse(), before + 1);
  EXPECT_EQ(*survivor, std::string(survivor->size(), static_cast<char>('a' + 1000 % 26)));
  survivor.reset();
  EXPECT_EQ(inUse(), before);
}

TEST_F(ScratchHeapTest, BlocksFreedOnAnotherThreadCount) {
  const long before = inUse();
  std::vector<std::unique_ptr<std::string>> blocks;
  {
    ScratchHeap::Scope heap;
    blocks = fill(500);
    std::thread([&] {
      EXPECT_TRUE(intact(blocks));
      std::vector<std::unique_ptr<std::string>>().swap(blocks);  // the list's own block too
      // The other thread's own blocks are malloc's, not the scope's.
      auto own = fill(50);
    }).join();
  }
  EXPECT_EQ(inUse(), before);
}

TEST_F(ScratchHeapTest, WhatIsMadeUnderAPauseKeepsNoChunk) {
  const long before = inUse();
  std::unique_ptr<std::string> lasting;
  {
    ScratchHeap::Scope heap;
    auto blocks = fill(100);
    {
      ScratchHeap::Pause pause;
      lasting = std::make_unique<std::string>(40, 'x');
    }
    blocks = fill(100);  // carving goes on after the pause
  }
  EXPECT_EQ(inUse(), before);
  EXPECT_EQ(*lasting, std::string(40, 'x'));
}

TEST_F(ScratchHeapTest, LargeAndOverAlignedBlocks) {
  struct alignas(64) Line {
    char bytes[64];
  };
  struct alignas(256) Page {
    char bytes[256];
  };
  const long before = inUse();
  {
    ScratchHeap::Scope heap;
    std::vector<char> large(200 * 1024, 'q');  // beyond a chunk: malloc's
    auto line = std::make_unique<Line>();
    auto page = std::make_unique<Page>();
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(line.get()) % 64, 0u);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(page.get()) % 256, 0u);
    std::memset(line->bytes, 1, sizeof line->bytes);
    std::memset(page->bytes, 2, sizeof page->bytes);
    void* raw = ScratchHeap::allocate(100);  // the functions handed to libraries
    ASSERT_NE(raw, nullptr);
    ScratchHeap::free(raw);
    EXPECT_EQ(large.back(), 'q');
  }
  EXPECT_EQ(inUse(), before);
}

}  // namespace
