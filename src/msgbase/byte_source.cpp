/*
 * Reads bytes by absolute offset, from an open regular file or from a copy in memory, with no
 * position kept between calls. Open and Adopt check the file once and report a refusal as an
 * Error. ReadAt instead tells the end of the data (no bytes, error 0) from a failed read (its
 * errno).
 */
#include "msgbase/byte_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace tamrix {

Result<std::unique_ptr<FileSource>> FileSource::Open(const std::string& path) {
  // O_NONBLOCK: opening a FIFO does not wait for a writer (it is refused
  // below); reads of a regular file are not affected.
  UniqueFd fd(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (!fd) return Error{"cannot be opened", errno};
  return Adopt(std::move(fd));
}

Result<std::unique_ptr<FileSource>> FileSource::Adopt(UniqueFd fd) {
  struct stat st {};
  if (fstat(fd.get(), &st) != 0) return Error{"cannot be read", errno};
  // A directory can be opened read-only and passes fstat, so only this test refuses it.
  if (!S_ISREG(st.st_mode)) return Error{"cannot be read"};
  const FileIdentity identity{st.st_dev, st.st_ino};
  return std::unique_ptr<FileSource>(new FileSource(std::move(fd), identity));
}

int64_t FileSource::Size() const {
  struct stat st {};
  return fstat(fd_.get(), &st) == 0 ? static_cast<int64_t>(st.st_size) : -1;
}

ReadResult FileSource::ReadAt(int64_t offset, char* buffer, size_t size) {
  ssize_t n = 0;
  do {
    // A signal may interrupt the call before any byte is read; that is no failure, so it is
    // repeated.
    n = pread(fd_.get(), buffer, size, offset);
  } while (n < 0 && errno == EINTR);
  if (n < 0) return {0, errno};
  return {static_cast<size_t>(n), 0};
}

ReadResult MemoryCopySource::ReadAt(int64_t offset, char* buffer, size_t size) {
  const std::string_view bytes = copy_.Bytes();
  if (offset < 0 || static_cast<uint64_t>(offset) >= bytes.size()) return {};
  const size_t n = std::min(size, bytes.size() - static_cast<size_t>(offset));
  std::memcpy(buffer, bytes.data() + offset, n);
  return {n, 0};
}

}  // namespace tamrix
