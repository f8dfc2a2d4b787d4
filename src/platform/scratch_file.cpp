#include "platform/scratch_file.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <utility>

#include "platform/system_services.h"

namespace tamrix {
namespace {

constexpr const char* kCannotMake = "cannot make a temporary file";
constexpr const char* kCannotWrite = "cannot write the temporary file";

// An unlinked file under the temporary directory: O_TMPFILE where the file
// system has it, otherwise a made-up name removed at once.
UniqueFd OpenDiskFile() {
  const std::string dir = ScratchFile::Directory();
  UniqueFd fd(open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
  if (fd || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return fd;
  std::string name = dir + "/tamrix-XXXXXX";
  fd.Reset(mkostemp(name.data(), O_CLOEXEC));
  if (fd) unlink(name.c_str());
  return fd;
}

// SIGXFSZ ignored while the guard lives, so that a write past the
// file-size limit (ulimit -f) fails with EFBIG, which is reported, instead
// of ending the program; the disposition before it is put back after.
class FileSizeSignalIgnored {
 public:
  FileSizeSignalIgnored() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, &saved_);
  }
  ~FileSizeSignalIgnored() { sigaction(SIGXFSZ, &saved_, nullptr); }
  FileSizeSignalIgnored(const FileSizeSignalIgnored&) = delete;
  FileSizeSignalIgnored& operator=(const FileSizeSignalIgnored&) = delete;

 private:
  struct sigaction saved_ {};
};

}  // namespace

std::string ScratchFile::Directory() {
  const char* dir = std::getenv("TMPDIR");
  return dir != nullptr && *dir != '\0' ? dir : "/tmp";
}

Result<void> ScratchFile::Fail(Error error) {
  if (!failure_) failure_ = std::move(error);
  return *failure_;
}

Result<void> ScratchFile::Create(uint64_t memoryLimit) {
  size_ = 0;
  failure_.reset();
  memoryLimit_ = memoryLimit;
  fd_.Reset();
  Result<MemoryCopy> memory = MemoryCopy::Reserve(memoryLimit);
  onDisk_ = !memory;
  if (memory) {
    memory_ = std::move(*memory);
    return {};
  }
  memory_.reset();
  fd_ = OpenDiskFile();
  if (!fd_) return Fail({kCannotMake, errno});
  return {};
}

Result<void> ScratchFile::MoveToDisk() {
  UniqueFd disk = OpenDiskFile();
  if (!disk) return Fail({kCannotMake, errno});
  if (!WriteAll(disk.get(), memory_->Bytes())) return Fail({kCannotWrite, errno});
  memory_.reset();
  fd_ = std::move(disk);
  onDisk_ = true;
  return {};
}

Result<void> ScratchFile::MakeRoomFor(uint64_t bytes) {
  if (failure_) return *failure_;
  if (!memory_ && !fd_) return Fail({kCannotWrite, EBADF});
  if (!onDisk_ && size_ + bytes > memoryLimit_) return MoveToDisk();
  return {};
}

Result<void> ScratchFile::Append(std::string_view bytes) {
  const FileSizeSignalIgnored writing;
  if (Result<void> room = MakeRoomFor(bytes.size()); !room) return room;
  if (memory_) return AppendToMemory(bytes);
  if (!WriteAll(fd_.get(), bytes)) return Fail({kCannotWrite, errno});
  size_ += bytes.size();
  return {};
}

// When the system has no more memory for the copy, it goes on on disk.
Result<void> ScratchFile::AppendToMemory(std::string_view bytes) {
  const Result<void> appended = memory_->Append(bytes);
  if (appended) {
    size_ += bytes.size();
    return {};
  }
  if (appended.error().code != ENOMEM) return Fail({kCannotWrite, appended.error().code});
  if (Result<void> moved = MoveToDisk(); !moved) return moved;
  return Append(bytes);
}

// Reads until bytes is 0 (each read counted off it) or the pipe has no
// more; with no memory left the rest is for the disk.
Result<void> ScratchFile::ReadIntoMemory(int pipe, size_t& bytes) {
  while (bytes > 0) {
    const Result<size_t> read = memory_->AppendRead(pipe, bytes);
    if (read && *read == 0) {
      bytes = 0;  // the pipe has no more after all
    } else if (read) {
      bytes -= *read;
      size_ += *read;
    } else if (read.error().code == ENOMEM) {
      return MoveToDisk();
    } else if (read.error().code == EFBIG) {
      return Fail({kCannotWrite, EFBIG});
    } else {
      return read.error();
    }
  }
  return {};
}

Result<bool> ScratchFile::Splice(int pipe, size_t bytes) {
  size_t moved = 0;
  while (moved < bytes) {
    loff_t at = static_cast<loff_t>(size_);
    const ssize_t n = splice(pipe, nullptr, fd_.get(), &at, bytes - moved, SPLICE_F_MOVE);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && moved == 0 && (errno == EINVAL || errno == ENOSYS)) return false;
    if (n < 0) return Fail({kCannotWrite, errno}).error();
    if (n == 0) break;  // the pipe has no more after all
    moved += static_cast<size_t>(n);
    size_ += static_cast<uint64_t>(n);
  }
  return true;
}

Result<void> ScratchFile::AppendFromPipe(int pipe, size_t bytes) {
  {
    const FileSizeSignalIgnored writing;
    if (Result<void> room = MakeRoomFor(bytes); !room) return room;
    if (memory_) {
      if (Result<void> read = ReadIntoMemory(pipe, bytes); !read || bytes == 0) return read;
    }
    const Result<bool> spliced = Splice(pipe, bytes);
    if (!spliced) return spliced.error();
    if (*spliced) return {};
  }
  std::string piece(bytes, '\0');
  size_t got = 0;
  while (got < bytes) {
    const ssize_t n = read(pipe, piece.data() + got, bytes - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Error{"", errno};
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  piece.resize(got);
  return Append(piece);
}

ScratchFile::Contents ScratchFile::Release() {
  size_ = 0;
  Contents contents{std::move(fd_), std::move(memory_)};
  memory_.reset();
  return contents;
}

}  // namespace tamrix
