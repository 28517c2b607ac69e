// The one data-file writer: whole replacement, failures that leave the old
// file and no temporary behind, and the sync-free form for the frame's path.
#include "engine/store/atomic_file.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using engine::AtomicWriteOptions;
using engine::AtomicWriteResult;
using engine::writeFileAtomically;

std::string contents(const fs::path& file) { return testing_support::TempDir::readFile(file); }

TEST(AtomicFileTest, ReplacesTheWholeFileAndLeavesNoTemporary) {
  testing_support::TempDir dir;
  const fs::path file = dir.path() / "data.txt";
  for (const bool durable : {true, false}) {
    AtomicWriteOptions options;
    options.durable = durable;
    ASSERT_TRUE(writeFileAtomically(file, "a much longer first version\n", options));
    ASSERT_TRUE(writeFileAtomically(file, "short\n", options));
    EXPECT_EQ(contents(file), "short\n") << "durable=" << durable;
    EXPECT_FALSE(fs::exists(file.string() + options.temporarySuffix));
  }
}

TEST(AtomicFileTest, AFailedWriteKeepsTheOldFileAndSaysWhichStepFailed) {
  testing_support::TempDir dir;
  // No folder for the temporary file: the write step fails.
  const AtomicWriteResult noFolder = writeFileAtomically(dir.path() / "missing" / "x.txt", "x");
  EXPECT_FALSE(noFolder);
  EXPECT_EQ(noFolder.failed, AtomicWriteResult::Step::Write);
  EXPECT_FALSE(noFolder.message().empty());

  // A folder in the file's place cannot be renamed over: the old one stays.
  const fs::path taken = dir.path() / "taken";
  fs::create_directories(taken / "inside");
  const AtomicWriteResult renamed = writeFileAtomically(taken, "x");
  EXPECT_EQ(renamed.failed, AtomicWriteResult::Step::Rename);
  EXPECT_TRUE(fs::is_directory(taken / "inside"));
  EXPECT_FALSE(fs::exists(taken.string() + ".tmp")) << "the temporary file is removed";
}

TEST(AtomicFileTest, TheSuffixAndModeAreTheCallers) {
  testing_support::TempDir dir;
  const fs::path file = dir.path() / "log.dat";
  AtomicWriteOptions options;
  options.temporarySuffix = ".saving";
  options.mode = 0600;
  ASSERT_TRUE(writeFileAtomically(file, "queued\n", options));
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

}  // namespace
