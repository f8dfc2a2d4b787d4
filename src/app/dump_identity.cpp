/*
 * Takes a fingerprint of a dump file, so that a state kept earlier can be matched to the same file
 * with the same content. The name is checked, opened and checked again; size, time, device and
 * inode then come from the open descriptor, and one running checksum takes in both ends of the
 * file. Errors carry errno, so nothing may disturb it between a failing call and the return.
 */
#include "app/dump_identity.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/unique_fd.h"

namespace tamrix {
namespace {

// FNV-1a, 64 bits: enough to tell an edited file from the kept one.
void AddToChecksum(uint64_t& sum, const unsigned char* bytes, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    sum ^= bytes[i];
    sum *= 0x100000001b3ull;
  }
}

// Adds count bytes from offset on; false when they cannot be read whole.
bool ChecksumSpan(int fd, uint64_t offset, uint64_t count, uint64_t& sum) {
  std::vector<unsigned char> buffer(count);
  size_t done = 0;
  while (done < count) {
    const ssize_t got = pread(fd, buffer.data() + done, count - done,
                              static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR) continue;
    // A read of 0 bytes does not set errno, and the caller builds its error from it.
    if (got == 0) errno = EIO;  // the file was cut short meanwhile
    if (got <= 0) return false;
    done += static_cast<size_t>(got);
  }
  AddToChecksum(sum, buffer.data(), buffer.size());
  return true;
}

}  // namespace

Result<std::optional<DumpIdentity>> IdentifyDump(const std::string& name) {
  if (name == "-") return std::optional<DumpIdentity>{};
  // Looked at before it is opened: opening a device may do something.
  struct stat status {};
  if (stat(name.c_str(), &status) != 0) return Error{"cannot open " + name, errno};
  if (!S_ISREG(status.st_mode)) return std::optional<DumpIdentity>{};
  const UniqueFd fd(open(name.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd) return Error{"cannot open " + name, errno};
  // Asked again of the open descriptor, since the name may have come to stand for another file
  // after the first look.
  if (fstat(fd.get(), &status) != 0) return Error{"cannot read " + name, errno};
  if (!S_ISREG(status.st_mode)) return std::optional<DumpIdentity>{};
  char resolved[PATH_MAX];
  if (realpath(name.c_str(), resolved) == nullptr) return Error{"cannot resolve " + name, errno};
  DumpIdentity identity;
  identity.path = resolved;
  identity.size = static_cast<uint64_t>(status.st_size);
  identity.modified = static_cast<int64_t>(status.st_mtim.tv_sec) * 1000000000 +
                      status.st_mtim.tv_nsec;
  identity.device = status.st_dev;
  identity.inode = status.st_ino;
  uint64_t sum = 0xcbf29ce484222325ull;
  const uint64_t head = std::min(identity.size, kChecksumSpan);
  // The spans never overlap: a 100 KB file has a head of 64 KB and a tail of 36 KB; a 10-byte file
  // has a tail of 0, which reads nothing and succeeds.
  const uint64_t tail = std::min(identity.size - head, kChecksumSpan);
  if (!ChecksumSpan(fd.get(), 0, head, sum) ||
      !ChecksumSpan(fd.get(), identity.size - tail, tail, sum)) {
    return Error{"cannot read " + name, errno};
  }
  identity.checksum = sum;
  return std::optional<DumpIdentity>{std::move(identity)};
}

}  // namespace tamrix
