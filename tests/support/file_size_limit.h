// A file-size limit (as ulimit -f sets) for the test process while the
// object lives; the limit before it is put back when it goes.
#pragma once

#include <sys/resource.h>

#include <cstdint>
#include <functional>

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

// Runs step in a child process under a file-size limit of bytes (soft and
// hard), with SIGXFSZ at its default action, so that the limit and a write
// past it that is not turned into an error end nothing but the child. True
// when the child ended normally and step returned true.
bool HoldsInChildUnderFileSizeLimit(uint64_t bytes, const std::function<bool()>& step);

}  // namespace tamrix::testing
