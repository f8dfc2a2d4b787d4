// A file-size limit (as ulimit -f sets) for the test process while the
// object lives; the limit before it is put back when it goes.
#pragma once

#include <sys/resource.h>

#include <cstdint>

namespace tamrix::testing {

class FileSizeLimit {
 public:
  explicit FileSizeLimit(uint64_t bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  struct rlimit saved_ {};
};

}  // namespace tamrix::testing
