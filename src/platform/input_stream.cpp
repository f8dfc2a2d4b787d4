#include "platform/input_stream.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace tamrix {
namespace {

// As large as /proc/sys/fs/pipe-max-size lets an unprivileged user make a
// pipe (1 MiB unless changed); where that is less, the pipe stays as it is.
constexpr int kPipeBytes = 1 << 20;

void GrowPipe(int fd) {
  if (fcntl(fd, F_GETPIPE_SZ) < kPipeBytes) fcntl(fd, F_SETPIPE_SZ, kPipeBytes);
}

}  // namespace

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
  pipe_ = S_ISFIFO(st.st_mode);
  if (pipe_) GrowPipe(fd_.get());
  identity_ = {st.st_dev, st.st_ino};
  return {};
}

Result<short> InputStream::WaitReadable(int timeoutMs) {
  pollfd ready{fd_.get(), POLLIN, 0};
  const int n = poll(&ready, 1, timeoutMs);
  if (n < 0 && errno != EINTR) return Error{"", errno};
  // A FIFO that never had a writer reports nothing here, not a hang-up.
  return n > 0 ? ready.revents : short{0};
}

Result<InputStream::Status> InputStream::WaitInPipe(int timeoutMs, size_t& ready) {
  ready = 0;
  if (!fd_) return Error{"", EBADF};
  const Result<short> events = WaitReadable(timeoutMs);
  if (!events) return events.error();
  if (*events == 0) return Status::Waiting;
  int waiting = 0;
  if (ioctl(fd_.get(), FIONREAD, &waiting) != 0) return Error{"", errno};
  ready = waiting > 0 ? static_cast<size_t>(waiting) : 0;
  // Readable and empty: every writer has closed.
  return ready > 0 ? Status::Data : Status::End;
}

Result<InputStream::Status> InputStream::Read(char* buffer, size_t size, int timeoutMs,
                                              size_t& got) {
  got = 0;
  if (!fd_) return Error{"", EBADF};
  if (kind_ == Kind::Stream) {
    const Result<short> events = WaitReadable(timeoutMs);
    if (!events) return events.error();
    if (*events == 0) return Status::Waiting;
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
