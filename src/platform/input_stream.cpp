/*
 * Opens a path or a copy of standard input, sorts it into regular file or stream, and reads it in
 * bounded steps. A check that fails in Open goes through Fail, which leaves fd_ at -1, so a later
 * Read answers Failed. Release also sets -1, and the destructor then has nothing to close.
 */
#include "platform/input_stream.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tamrix {

InputStream::~InputStream() {
  if (fd_ >= 0) close(fd_);
}

// The message is already a string when close runs, so close cannot disturb the errno text.
bool InputStream::Fail(const std::string& what) {
  error_ = what;
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  return false;
}

// O_NONBLOCK keeps the open of a FIFO from waiting for its writer; reads
// then wait in poll, a bounded time at once.
bool InputStream::Open(const std::string& name) {
  if (fd_ >= 0) close(fd_);
  error_.clear();
  if (name == "-") {
    if (isatty(STDIN_FILENO)) return Fail("Standard input is the terminal");
    // A duplicate numbered 3 or above, so closing fd_ leaves descriptor 0 open.
    fd_ = fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 3);
  } else {
    fd_ = open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  }
  if (fd_ < 0) return Fail(std::strerror(errno));
  struct stat st {};
  if (fstat(fd_, &st) != 0) return Fail(std::strerror(errno));
  if (S_ISDIR(st.st_mode)) return Fail(std::strerror(EISDIR));
  if (S_ISBLK(st.st_mode)) return Fail("Is a block device");
  kind_ = S_ISREG(st.st_mode) ? Kind::Regular : Kind::Stream;
  if (kind_ == Kind::Stream && isatty(fd_)) return Fail("Is a terminal");
  device_ = st.st_dev;
  inode_ = st.st_ino;
  return true;
}

InputStream::Status InputStream::Read(char* buffer, size_t size, int timeoutMs, size_t& got) {
  got = 0;
  if (fd_ < 0) return Status::Failed;
  if (kind_ == Kind::Stream) {
    pollfd ready{fd_, POLLIN, 0};
    const int n = poll(&ready, 1, timeoutMs);
    // A signal during poll counts as Waiting, not as an error.
    if (n < 0 && errno != EINTR) {
      error_ = std::strerror(errno);
      return Status::Failed;
    }
    // A FIFO that never had a writer reports nothing here, not a hang-up.
    if (n <= 0) return Status::Waiting;
  }
  // size must be above 0, since a read of zero bytes returns 0 and would pass for End.
  const ssize_t n = read(fd_, buffer, size);
  if (n > 0) {
    got = static_cast<size_t>(n);
    return Status::Data;
  }
  if (n == 0) return Status::End;
  if (errno == EAGAIN || errno == EINTR) return Status::Waiting;
  error_ = std::strerror(errno);
  return Status::Failed;
}

int InputStream::Release() {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

}  // namespace tamrix
