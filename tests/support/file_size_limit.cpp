/*
 * Lowers the file-size limit either for the test process, until the object goes, or for a forked
 * child that runs one step and answers by its exit status.
 */
#include "support/file_size_limit.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

namespace tamrix::testing {

FileSizeLimit::FileSizeLimit(uint64_t bytes) {
  EXPECT_EQ(getrlimit(RLIMIT_FSIZE, &saved_), 0);
  // The hard limit stays as it was, so the destructor can raise the soft one again without
  // privilege.
  const struct rlimit limited = {static_cast<rlim_t>(bytes), saved_.rlim_max};
  EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
}

FileSizeLimit::~FileSizeLimit() { EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &saved_), 0); }

bool HoldsInChildUnderFileSizeLimit(uint64_t bytes, const std::function<bool()>& step) {
  const pid_t child = fork();
  EXPECT_NE(child, -1);
  if (child == -1) return false;
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_DFL);
    const struct rlimit small = {static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
    if (setrlimit(RLIMIT_FSIZE, &small) != 0) _exit(2);
    // _exit skips the exit handlers and stdio buffers copied from the parent, which would
    // otherwise run or be written twice.
    _exit(step() ? 0 : 1);
  }
  int status = 0;
  EXPECT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the step failed, 2: the limit was refused";
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace tamrix::testing
