// What the game reads from outside is bounded: a stroke or level that is a
// link to an endless device, a file too large to be one, JSON nested past
// any real file's depth, numbers that are not numbers, and a data folder
// another game already uses.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>

#include "engine/assets/bounded_read.h"
#include "engine/platform/data_folder_lock.h"
#include "fault_support.h"
#include "support/shell_run.h"
#include "support/temp_dir.h"

namespace {

using Outcome = testing_support::ShellRun;

Outcome runGame(const std::string& args) { return testing_support::runGame(args); }

// Gives balanced brackets, so nested(3) is "[[[]]]". The text is well-formed JSON, which leaves
// its depth as the only ground for refusing it.
std::string nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(ReadingLimits, TheCommandLineRefusesEndlessOrHugeInputWithAUsageFault) {
  testing_support::TempDir dir;
  std::filesystem::create_symlink("/dev/zero", dir.path() / "zero.json");
  std::filesystem::create_symlink("/dev/urandom", dir.path() / "random.json");
  // The comma expression writes the file first, because resize_file needs one that exists. Growing
  // it to one byte over the limit tests the boundary itself without building that much text in
  // memory.
  std::filesystem::resize_file((dir.write("huge.json", "{"), dir.path() / "huge.json"), engine::kMaxReadFileBytes + 1);
  dir.write("deep.json", "{\"points\": " + nested(100000) + "}");
  struct Case { std::string args, expect; };
  const Case cases[] = {
      {"run --max-seconds nan", "--max-seconds: expected a finite number"},
      {"run --max-seconds inf", "--max-seconds: expected a finite number"},
      {"run --linger nan", "--linger: expected a finite number"},
      {"run --stroke " + (dir.path() / "zero.json").string(), "not a regular file"},
      {"run --stroke " + (dir.path() / "random.json").string(), "not a regular file"},
      {"run --stroke " + (dir.path() / "huge.json").string(), "larger than 16 MB"},
      {"run --stroke " + (dir.path() / "deep.json").string(), "nested deeper than 128 levels"},
  };
  for (const auto& c : cases) {
    const Outcome o = runGame(c.args);
    // Several different faults can share exit status 2, so the message is checked too: it shows
    // that the input was refused for the reason this case is about.
    EXPECT_EQ(o.status, 2) << c.args << "\n" << o.out;
    EXPECT_NE(o.out.find(c.expect), std::string::npos) << c.args << "\n" << o.out;
  }
}

TEST(ReadingLimits, ALevelThatIsALinkToADeviceOrNestedTooDeepIsAnAssetFault) {
  testing_support::TempDir assets;
  const auto root = assets.path() / "assets";
  // The cases replace a level file, so they work on a private copy of the whole asset tree and the
  // shared assets stay as they are.
  std::filesystem::copy(DRAWGUARD_ASSET_DIR, root, std::filesystem::copy_options::recursive);
  const auto level = root / "Level" / "Level 2.json";
  struct Case { const char* what; std::function<void()> make; const char* expect; };
  const Case cases[] = {
      {"a link to /dev/zero", [&] { std::filesystem::create_symlink("/dev/zero", level); }, "not a regular file"},
      {"children nested 100,000 deep",
       [&] { std::ofstream(level) << "{\"name\": \"Level 2\", \"children\": " << nested(100000) << "}"; },
       "nested deeper than 128 levels"},
      {"a field nested 100,000 deep",
       [&] {
         // Here the depth sits in a component's field and not in the chain of children, so the
         // limit has to cover the whole text of the level and not just its object tree.
         std::ofstream(level) << "{\"name\": \"Level 2\", \"components\": [{\"type\": \"Level\", \"x\": "
                              << nested(100000) << "}]}";
       },
       "nested deeper than 128 levels"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // This has to come before make(): create_symlink fails on a path that exists, and a later
    // case's ofstream would follow the link left by the first one and write into /dev/zero.
    // Removing a link leaves its target alone.
    std::filesystem::remove(level);
    c.make();
    testing_support::TempDir data;
    faults::GameRun run(data.path(), 2, {}, root);
    EXPECT_FALSE(run.loaded);
    // The errors are joined so that the checks depend neither on their number nor on their order.
    std::string all;
    for (const auto& e : run.world.assetErrors()) all += e + "\n";
    EXPECT_NE(all.find("assets/Level/Level 2.json"), std::string::npos) << all;
    EXPECT_NE(all.find(c.expect), std::string::npos) << all;
  }
}

// A file is read whole, however many reads it takes, up to the limit; past
// it the read fails, also when the size given beforehand was smaller (files
// under /proc say 0 and hold more).
TEST(ReadingLimits, AFileIsReadWholeUpToTheLimitAndCutOffPastIt) {
  testing_support::TempDir dir;
  std::string big(200 * 1024 + 7, 'x');
  // Puts a varying letter at every 4093rd byte, such as 'a' at 0 and 'l' at 4093 (4093 % 26 is
  // 11). The step doesn't line up with power-of-two buffer sizes, so a chunk that is dropped,
  // repeated or swapped changes the text.
  for (size_t i = 0; i < big.size(); i += 4093) big[i] = static_cast<char>('a' + i % 26);
  dir.write("big.json", big);
  dir.write("ten.json", "0123456789");
  struct Case { std::filesystem::path file; std::uintmax_t limit; bool reads; std::string expect; };
  // The limit is inclusive: ten bytes pass with a limit of 10 and fail with 9.
  const Case cases[] = {
      {dir.path() / "big.json", engine::kMaxReadFileBytes, true, big},
      {dir.path() / "ten.json", 10, true, "0123456789"},
      {dir.path() / "ten.json", 9, false, ""},
      {"/proc/self/status", 16, false, ""},
  };
  for (const Case& c : cases) {
    // The text starts out non-empty, so a read that appended to it instead of replacing it would
    // fail the comparison.
    std::string text = "left over", why;
    EXPECT_EQ(engine::readBoundedFile(c.file, text, why, c.limit), c.reads) << c.file << " " << why;
    // Compared inside EXPECT_TRUE so that a mismatch prints the size and not 200 KB of text.
    if (c.reads) EXPECT_TRUE(text == c.expect) << c.file << ": " << text.size() << " bytes";
    else EXPECT_NE(why.find("larger than"), std::string::npos) << why;
  }
}

TEST(ReadingLimits, NestingIsCountedOutsideStringsOnly) {
  // 128 levels are the deepest accepted, and 129 the first refused.
  EXPECT_EQ(engine::jsonNestingError(nested(128)), "");
  EXPECT_NE(engine::jsonNestingError(nested(129)), "");
  // The thousand brackets and the escaped quote all lie inside one string, so the real depth is 1.
  EXPECT_EQ(engine::jsonNestingError("[\"" + std::string(1000, '[') + "\\\"\"]"), "");
  // The brackets pass the limit on the second line, and the message has to name that line.
  EXPECT_NE(engine::jsonNestingError("{\n \"a\": " + nested(200)).find("line 2"), std::string::npos);
}

// The first game holds the folder (this process); a second one says so and
// exits 1 without touching the store.
TEST(ReadingLimits, ASecondGameOnTheSameDataFolderSaysSoAndExitsOne) {
  testing_support::TempDir dir;
  {
    // The lock lives only as long as this block. The run after it depends on that release.
    engine::DataFolderLock first(dir.path());
    ASSERT_TRUE(first.held()) << first.error();
    const Outcome o = runGame("run --max-seconds 1 --data-dir '" + dir.path().string() + "'");
    EXPECT_EQ(o.status, 1) << o.out;
    EXPECT_NE(o.out.find("is in use by another drawguard"), std::string::npos) << o.out;
    // The missing store shows that the second game gave up before opening its settings, not after.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "settings.db"));
  }
  const Outcome o = runGame("run --max-seconds 1 --data-dir '" + dir.path().string() + "'");
  EXPECT_EQ(o.status, 0) << "free again once the first game is gone\n" << o.out;
}

}  // namespace
