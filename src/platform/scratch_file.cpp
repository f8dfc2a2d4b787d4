/*
 * Keeps bytes appended one after another in an anonymous file, first in memory and then on disk.
 * Create comes first; Append checks the limit before it writes, and MoveToDisk swaps the
 * descriptor underneath, so a descriptor fetched earlier may be closed by a later Append. The
 * first error is kept and stops further appends until Create clears it.
 */
#include "platform/scratch_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/sendfile.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/system_services.h"

namespace tamrix {
namespace {

std::string TempDirectory() {
  const char* dir = std::getenv("TMPDIR");
  return dir != nullptr && *dir != '\0' ? dir : "/tmp";
}

// An unlinked file under the temporary directory: O_TMPFILE where the file
// system has it, otherwise a made-up name removed at once.
int OpenDiskFile() {
  const std::string dir = TempDirectory();
  int fd = open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  // These three errors mean that O_TMPFILE is not supported here; others, such as a missing
  // directory, would fail the named file too.
  if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return fd;
  std::string name = dir + "/tamrix-XXXXXX";
  fd = mkostemp(name.data(), O_CLOEXEC);
  if (fd >= 0) unlink(name.c_str());
  return fd;
}

}  // namespace

ScratchFile::~ScratchFile() {
  if (fd_ >= 0) close(fd_);
}

bool ScratchFile::Create(uint64_t memoryLimit) {
  if (fd_ >= 0) close(fd_);
  size_ = 0;
  error_.clear();
  memoryLimit_ = memoryLimit;
  fd_ = memfd_create("tamrix-image", MFD_CLOEXEC);
  onDisk_ = fd_ < 0;
  if (fd_ < 0) fd_ = OpenDiskFile();
  return fd_ >= 0 || Fail("cannot make a temporary file");
}

bool ScratchFile::Fail(const char* what) {
  if (error_.empty()) error_ = std::string(what) + ": " + std::strerror(errno);
  return false;
}

bool ScratchFile::MoveToDisk() {
  const int disk = OpenDiskFile();
  if (disk < 0) return Fail("cannot make a temporary file");
  off_t offset = 0;
  while (static_cast<uint64_t>(offset) < size_) {
    // sendfile reads at offset and advances it, while the disk file's own position moves to its
    // end, where Append goes on.
    const ssize_t n = sendfile(disk, fd_, &offset, size_ - static_cast<uint64_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A return of 0 sets no errno, so one is supplied for the message.
      if (n == 0) errno = ENOSPC;
      Fail("cannot write the temporary file");
      close(disk);
      return false;
    }
  }
  close(fd_);
  fd_ = disk;
  onDisk_ = true;
  return true;
}

bool ScratchFile::Append(std::string_view bytes) {
  if (fd_ < 0 || !error_.empty()) return false;
  // With a limit of 100 and 90 bytes held, 10 more stay in memory, while 11 move the file first.
  if (!onDisk_ && size_ + bytes.size() > memoryLimit_ && !MoveToDisk()) return false;
  if (!WriteAll(fd_, bytes)) return Fail("cannot write the temporary file");
  size_ += bytes.size();
  return true;
}

int ScratchFile::Release() {
  const int fd = fd_;
  fd_ = -1;
  size_ = 0;
  return fd;
}

}  // namespace tamrix
