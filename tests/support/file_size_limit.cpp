#include "support/file_size_limit.h"

#include <gtest/gtest.h>

namespace tamrix::testing {

FileSizeLimit::FileSizeLimit(uint64_t bytes) {
  EXPECT_EQ(getrlimit(RLIMIT_FSIZE, &saved_), 0);
  const struct rlimit limited = {static_cast<rlim_t>(bytes), saved_.rlim_max};
  EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
}

FileSizeLimit::~FileSizeLimit() { EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &saved_), 0); }

}  // namespace tamrix::testing
