#include "search/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "platform/system_services.h"

namespace tamrix {

namespace {

constexpr size_t kFlushSize = 64 * 1024;
constexpr off_t kTailBytes = 128;
constexpr char kEndMark = 0x1A;

bool IsProtected(const struct stat& st, std::span<const FileIdentity> protectedFiles) {
  return std::find(protectedFiles.begin(), protectedFiles.end(),
                   FileIdentity{st.st_dev, st.st_ino}) != protectedFiles.end();
}

// A text file or a device such as /dev/null; never a directory, a FIFO
// (whose opening or writing could wait for ever) or a socket.
bool IsWritableKind(const struct stat& st) { return S_ISREG(st.st_mode) || S_ISCHR(st.st_mode); }

// Cuts the file at the first end mark among its last kTailBytes bytes.
bool CutAtEndMark(int fd, off_t size) {
  const off_t start = size > kTailBytes ? size - kTailBytes : 0;
  char tail[kTailBytes];
  size_t got = 0;
  while (got < static_cast<size_t>(size - start)) {
    const ssize_t n = pread(fd, tail + got, static_cast<size_t>(size - start) - got,
                            start + static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  const void* mark = std::memchr(tail, kEndMark, got);
  if (mark == nullptr) return true;
  return ftruncate(fd, start + (static_cast<const char*>(mark) - tail)) == 0;
}

// Empties a regular file, or trims it and writes on from its end, for the
// way it is opened. (Not O_APPEND: the end is found once, at the opening.)
// A file just created is left alone: emptying it would also make some file
// systems (ext4) write it out when it is closed, as a file replaced.
bool Prepare(int fd, const struct stat& st, OpenMode mode, bool created) {
  if (!S_ISREG(st.st_mode) || created) return true;
  if (mode == OpenMode::Overwrite) return ftruncate(fd, 0) == 0;
  return CutAtEndMark(fd, st.st_size) && lseek(fd, 0, SEEK_END) >= 0;
}

bool ClearNonBlocking(int fd) {
  const int flags = fcntl(fd, F_GETFL);
  return flags != -1 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != -1;
}

}  // namespace

OutputFile::~OutputFile() {
  if (fd_ >= 0) Close();
}

bool OutputFile::Open(const std::string& name, OpenMode mode,
                      std::span<const FileIdentity> protectedFiles) {
  std::signal(SIGXFSZ, SIG_IGN);
  if (fd_ >= 0) Close();
  pending_.clear();
  name_ = name;
  fd_ = OpenChecked(name, mode, protectedFiles);
  failed_ = fd_ < 0;
  return !failed_;
}

// The name is looked at first, so that the protected file is never opened
// for writing; the opened file is looked at again in case the name was
// changed in between. Neither open truncates: emptying comes after the
// checks.
int OutputFile::OpenChecked(const std::string& name, OpenMode mode,
                            std::span<const FileIdentity> protectedFiles) {
  created_ = false;
  struct stat st {};
  if (stat(name.c_str(), &st) == 0 && (IsProtected(st, protectedFiles) || !IsWritableKind(st))) {
    return -1;
  }
  // Appending reads the file's tail; no open waits for a reader or a line.
  // Overwriting creates the file when it is new, known by O_EXCL.
  constexpr int kFlags = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  int fd = -1;
  if (mode == OpenMode::Append) {
    fd = open(name.c_str(), O_RDWR | kFlags);
  } else {
    fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | kFlags, 0666);
    created_ = fd >= 0;
    if (fd < 0 && errno == EEXIST) fd = open(name.c_str(), O_WRONLY | kFlags);
  }
  if (fd < 0) return -1;
  // A terminal would take the messages' bytes as its own control sequences.
  if (fstat(fd, &st) != 0 || IsProtected(st, protectedFiles) || !IsWritableKind(st) || isatty(fd) ||
      !Prepare(fd, st, mode, created_) || !ClearNonBlocking(fd)) {
    RemoveCreatedIfEmpty(fd);
    close(fd);
    return -1;
  }
  return fd;
}

void OutputFile::RemoveCreatedIfEmpty(int fd) {
  if (!created_) return;
  created_ = false;
  struct stat opened {};
  struct stat named {};
  if (fstat(fd, &opened) == 0 && opened.st_size == 0 && stat(name_.c_str(), &named) == 0 &&
      named.st_dev == opened.st_dev && named.st_ino == opened.st_ino) {
    unlink(name_.c_str());
  }
}

bool OutputFile::Write(std::string_view bytes) {
  if (fd_ < 0 || failed_) {
    failed_ = true;
    return false;
  }
  if (bytes.size() < kFlushSize) {
    pending_.append(bytes);
    return pending_.size() < kFlushSize || Flush();
  }
  if (!Flush() || !WriteAll(fd_, bytes)) failed_ = true;
  return !failed_;
}

// A short write is followed by a write of the rest, which reports the
// reason (a full disk, a file-size limit).
bool OutputFile::Flush() {
  if (!WriteAll(fd_, pending_)) failed_ = true;
  pending_.clear();
  return !failed_;
}

bool OutputFile::Close() {
  if (fd_ < 0) return false;
  if (!failed_) Flush();
  if (failed_) RemoveCreatedIfEmpty(fd_);
  if (close(fd_) != 0) failed_ = true;
  fd_ = -1;
  return !failed_;
}

}  // namespace tamrix
