#include "msgbase/byte_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace tamrix {

std::unique_ptr<FileSource> FileSource::Open(const std::string& path) {
  // O_NONBLOCK: opening a FIFO does not wait for a writer (it is refused
  // below); reads of a regular file are not affected.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  return Adopt(fd);
}

std::unique_ptr<FileSource> FileSource::Adopt(int fd) {
  if (fd < 0) return nullptr;
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return nullptr;
  }
  return std::unique_ptr<FileSource>(new FileSource(fd, {st.st_dev, st.st_ino}));
}

FileSource::~FileSource() { close(fd_); }

int64_t FileSource::Size() const {
  struct stat st {};
  return fstat(fd_, &st) == 0 ? static_cast<int64_t>(st.st_size) : -1;
}

ReadResult FileSource::ReadAt(int64_t offset, char* buffer, size_t size) {
  ssize_t n = 0;
  do {
    n = pread(fd_, buffer, size, offset);
  } while (n < 0 && errno == EINTR);
  if (n < 0) return {0, errno};
  return {static_cast<size_t>(n), 0};
}

}  // namespace tamrix
