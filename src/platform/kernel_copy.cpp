#include "platform/kernel_copy.h"

#include <sys/sendfile.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace tamrix {
namespace {

// The errors that say a way of copying is not there for these files.
bool Unsupported(int error) {
  return error == EXDEV || error == EINVAL || error == ENOSYS || error == EOPNOTSUPP;
}

// One step of at most size bytes; the bytes copied, 0 at the source's end,
// -1 with errno set.
ssize_t CopyFileRangeStep(int from, off_t& offset, int to, size_t size) {
  return copy_file_range(from, &offset, to, nullptr, size, 0);
}

ssize_t SendfileStep(int from, off_t& offset, int to, size_t size) {
  return sendfile(to, from, &offset, size);
}

using Step = ssize_t (*)(int, off_t&, int, size_t);

}  // namespace

KernelCopy CopyInKernel(int from, int64_t offset, int to, size_t size) {
  // Steps of at most 1 GiB keep every count within what one call takes.
  constexpr size_t kMostAStep = size_t{1} << 30;
  KernelCopy copy;
  off_t at = static_cast<off_t>(offset);
  for (const Step step : {Step{CopyFileRangeStep}, Step{SendfileStep}}) {
    while (copy.bytes < size) {
      const ssize_t n = step(from, at, to, std::min(size - copy.bytes, kMostAStep));
      if (n > 0) {
        copy.bytes += static_cast<size_t>(n);
        continue;
      }
      if (n == 0) return copy;
      if (errno == EINTR) continue;
      if (Unsupported(errno)) break;
      copy.error = errno;
      return copy;
    }
    if (copy.bytes == size) break;
  }
  return copy;
}

}  // namespace tamrix
