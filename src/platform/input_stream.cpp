#include "platform/input_stream.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace tamrix {

Result<void> InputStream::Open(const std::string& name) {
  Result<void> opened = OpenChecked(name);
  if (!opened) fd_.Reset();
  return opened;
}

// O_NONBLOCK keeps the open of a FIFO from waiting for its writer; reads
// then wait in poll, a bounded time at once.
Result<void> InputStream::OpenChecked(const std::string& name) {
  if (name == "-") {
    if (isatty(STDIN_FILENO)) return Error{"Standard input is the terminal"};
    fd_.Reset(fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 3));
  } else {
    fd_.Reset(open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  }
  if (!fd_) return Error{"", errno};
  struct stat st {};
  if (fstat(fd_.get(), &st) != 0) return Error{"", errno};
  if (S_ISDIR(st.st_mode)) return Error{"", EISDIR};
  if (S_ISBLK(st.st_mode)) return Error{"Is a block device"};
  kind_ = S_ISREG(st.st_mode) ? Kind::Regular : Kind::Stream;
  if (kind_ == Kind::Stream && isatty(fd_.get())) return Error{"Is a terminal"};
  identity_ = {st.st_dev, st.st_ino};
  return {};
}

Result<InputStream::Status> InputStream::Read(char* buffer, size_t size, int timeoutMs,
                                              size_t& got) {
  got = 0;
  if (!fd_) return Error{"", EBADF};
  if (kind_ == Kind::Stream) {
    pollfd ready{fd_.get(), POLLIN, 0};
    const int n = poll(&ready, 1, timeoutMs);
    if (n < 0 && errno != EINTR) return Error{"", errno};
    // A FIFO that never had a writer reports nothing here, not a hang-up.
    if (n <= 0) return Status::Waiting;
  }
  const ssize_t n = read(fd_.get(), buffer, size);
  if (n > 0) {
    got = static_cast<size_t>(n);
    return Status::Data;
  }
  if (n == 0) return Status::End;
  if (errno == EAGAIN || errno == EINTR) return Status::Waiting;
  return Error{"", errno};
}

}  // namespace tamrix
