/*
 * Replaces a file by writing a sibling under a temporary name, flushing it, renaming it over the
 * target and then flushing the folder. The sibling shares the target's folder because rename
 * cannot cross file systems. The order matters: a rename made before the flush could, after a
 * crash, leave the target's name on data that never reached the disk. Reading back goes by the
 * bytes that arrive, not by the size the file reports.
 */
#include "platform/state_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <utility>

#include "platform/system_services.h"
#include "platform/unique_fd.h"

namespace tamrix {
namespace {

// A name for the new file no other writer picks: this process, and a count
// for the threads of one process.
std::string TemporaryName(const std::string& path) {
  static std::atomic<unsigned> count{0};
  return path + ".new-" + std::to_string(getpid()) + "-" + std::to_string(count++);
}

Result<void> WriteAndFlush(const std::string& name, std::string_view contents) {
  // O_EXCL turns a leftover file or link of the same name into an error, so nothing that exists is
  // written through.
  const UniqueFd fd(open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
  if (!fd) return Error{"cannot create " + name, errno};
  if (!WriteAll(fd.get(), contents)) return Error{"cannot write " + name, errno};
  if (fsync(fd.get()) != 0) return Error{"cannot write " + name, errno};
  return {};
}

// The rename is made lasting by flushing the folder that holds it; a
// failure here leaves the new contents in place, so it is not reported.
void FlushFolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  // The slash is kept so that "/state" gives "/" and not an empty name; a bare file name means the
  // current folder.
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  const UniqueFd fd(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd) fsync(fd.get());
}

}  // namespace

Result<void> MakePrivateFolder(const std::string& folder) {
  // The search starts at 1 so that a leading '/' is no part of its own: "/a/b" makes "/a", then,
  // with no slash left, "/a/b".
  for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    const std::string part = folder.substr(0, slash);
    if (!part.empty() && mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      return Error{"cannot create " + part, errno};
    }
    if (slash == std::string::npos) break;
  }
  // EEXIST also comes back for a plain file of that name, so only this check proves a folder. An
  // empty name skips mkdir above and fails here.
  struct stat status {};
  if (stat(folder.c_str(), &status) != 0) return Error{"cannot create " + folder, errno};
  if (!S_ISDIR(status.st_mode)) return Error{"cannot create " + folder, ENOTDIR};
  return {};
}

Result<void> ReplaceFile(const std::string& path, std::string_view contents) {
  const std::string name = TemporaryName(path);
  Result<void> written = WriteAndFlush(name, contents);
  if (written && rename(name.c_str(), path.c_str()) != 0) {
    written = Error{"cannot replace " + path, errno};
  }
  if (!written) {
    unlink(name.c_str());
    return written;
  }
  FlushFolderOf(path);
  return {};
}

Result<std::optional<std::string>> ReadSmallFile(const std::string& path, size_t maxBytes) {
  const UniqueFd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
  if (!fd) {
    // ENOTDIR means that something above the file is not a folder, so the file cannot exist
    // either.
    if (errno == ENOENT || errno == ENOTDIR) return std::optional<std::string>{};
    return Error{"cannot open " + path, errno};
  }
  struct stat status {};
  if (fstat(fd.get(), &status) != 0) return Error{"cannot read " + path, errno};
  if (!S_ISREG(status.st_mode)) return Error{path + " is not a regular file"};
  std::string contents;
  char buffer[65536];
  while (true) {
    const ssize_t got = read(fd.get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return Error{"cannot read " + path, errno};
    if (got == 0) break;
    // Tested before appending, so contents stays within the cap even if the file grows meanwhile;
    // exactly maxBytes still passes.
    if (contents.size() + static_cast<size_t>(got) > maxBytes) {
      return Error{path + " is larger than " + std::to_string(maxBytes) + " bytes"};
    }
    contents.append(buffer, static_cast<size_t>(got));
  }
  return std::optional<std::string>{std::move(contents)};
}

}  // namespace tamrix
