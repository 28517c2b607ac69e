// The queue file's writer in a process forked while it writes, as the
// attempt pool forks its workers.
#include "sdk/services/log_queue_file.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

TEST(LogQueueFileTest, AChildForkedWhileTheParentWritesWritesItsOwnQueueWithoutWaitingForThatWrite) {
  testing_support::TempDir dir;
  const fs::path parentFile = dir.path() / "parent.dat", childFile = dir.path() / "child.dat";
  {
    Myapi::LogQueueFile parent(parentFile);
    // Big enough that the writer is still at it when the fork comes.
    const Myapi::LogQueueFile::Ticket big = parent.replace(std::string(32 << 20, 'x') + "\n");
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      alarm(20);  // a child waiting on the parent's thread dies here instead of hanging
      Myapi::LogQueueFile& inherited = parent;
      if (!inherited.written(big)) _exit(3);  // the parent's write is the parent's to finish
      inherited.flush();
      Myapi::LogQueueFile child(childFile);
      child.appendLine("1;s;0;s;u;s;{}");
      child.flush();
      _exit(dir.read("child.dat") == "1;s;0;s;u;s;{}\n" ? 0 : 4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status)) << "the child was stopped by signal " << WTERMSIG(status);
    if (WIFEXITED(status)) {
      EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    parent.flush();
    EXPECT_EQ(fs::file_size(parentFile), (32u << 20) + 1);
  }
}

}  // namespace
