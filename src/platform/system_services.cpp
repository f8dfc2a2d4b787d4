/*
 * Answers questions about the machine and the file system from /proc, the environment, the
 * password database and stat, and writes text to descriptors. Lookups that find nothing return an
 * empty string, 0 or false, which callers must test for. ExpandHome and ConfigDirectory both rest
 * on HomeDirectory, while the console and output writers share one retrying loop. The search for a
 * name in any case opens the directory once and hands the descriptor to one of two helpers, which
 * closes it.
 */
#include "platform/system_services.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/rate_limit.h"

namespace tamrix {

uint64_t FreeMemory() {
  std::ifstream meminfo("/proc/meminfo");
  std::string key;
  uint64_t value = 0;
  std::string unit;
  // Each round takes a name, a number and a unit; text that does not fit this pattern ends the
  // loop, and the result is 0.
  while (meminfo >> key >> value >> unit) {
    if (key == "MemAvailable:") return value * 1024;
  }
  return 0;
}

std::function<uint64_t()> FreeMemoryEverySecond() {
  // The limit and the last figure live inside the returned function, so a copy of it keeps its own
  // pair. Until Due first says yes the figure is 0.
  return [limit = RateLimit(std::chrono::seconds(1)), bytes = uint64_t{0}]() mutable {
    if (limit.Due()) bytes = FreeMemory();
    return bytes;
  };
}

// Divisions round down, and each limit leaves room for the suffix: 999999 stays as it is, 1000000
// becomes "976K", and 102400000, which would be 100000K, becomes "97M".
std::string FormatFreeMemory(uint64_t bytes) {
  if (bytes <= 999999) return std::to_string(bytes);
  const uint64_t kilo = bytes / 1024;
  if (kilo <= 99999) return std::to_string(kilo) + "K";
  const uint64_t mega = bytes / (1024 * 1024);
  if (mega <= 99999) return std::to_string(mega) + "M";
  return std::to_string(bytes / (1024ull * 1024 * 1024)) + "G";
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    // A write that returns 0 sets no errno, and repeating it could loop forever.
    if (n == 0) {
      errno = ENOSPC;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

void WriteConsole(std::string_view text) { WriteAll(STDERR_FILENO, text); }

bool WriteOutput(std::string_view text) { return WriteAll(STDOUT_FILENO, text); }

std::string ProgramDirectory() {
  char path[4096];
  // readlink adds no terminating zero, so the string below is built from the returned length.
  const ssize_t n = readlink("/proc/self/exe", path, sizeof(path) - 1);
  if (n <= 0) return {};
  std::string full(path, static_cast<size_t>(n));
  const size_t slash = full.rfind('/');
  return slash == std::string::npos ? std::string{} : full.substr(0, slash + 1);
}

bool FileExists(const std::string& name) {
  struct stat st {};
  return stat(name.c_str(), &st) == 0;
}

std::string HomeDirectory() {
  const char* home = std::getenv("HOME");
  std::string path = home != nullptr ? home : "";
  if (path.empty()) {
    // The entry belongs to the C library and a later lookup may overwrite it, so the folder is
    // copied into path at once.
    const struct passwd* user = getpwuid(getuid());
    if (user != nullptr && user->pw_dir != nullptr) path = user->pw_dir;
  }
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string ExpandHome(const std::string& name) {
  if (!name.starts_with("~/")) return name;
  const std::string home = HomeDirectory();
  if (home.empty()) return name;
  // substr(1) drops only the '~': with home "/home/u", "~/a" becomes "/home/u/a". A home of "/" is
  // left out, or the result would start with two slashes.
  return (home == "/" ? "" : home) + name.substr(1);
}

std::string ConfigDirectory() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // A relative value is passed over as if the variable were unset.
  if (config != nullptr && config[0] == '/') return config;
  const std::string home = HomeDirectory();
  return home.empty() ? std::string{} : home + "/.config";
}

bool IsRegularFile(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

namespace {

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }
char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  // Comparing sizes first keeps std::equal from reading past the end of b.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return AsciiLower(x) == AsciiLower(y);
         });
}

// Where name has its ASCII letters: it has 2 to the power of their number
// spellings.
std::vector<size_t> LetterPositions(std::string_view name) {
  std::vector<size_t> letters;
  for (size_t i = 0; i < name.size(); ++i) {
    // Only a letter has two different forms, so "a1.B" gives positions 0 and 3.
    if (AsciiLower(name[i]) != AsciiUpper(name[i])) letters.push_back(i);
  }
  return letters;
}

// Past this many letters, trying every spelling costs more than any listing.
constexpr size_t kMostLettersToTry = 12;

// The entries of directory (open as fd, which this closes) that match name
// in any case: the first regular file among them in byte order, or empty.
std::string FirstRegularEntry(int fd, const std::string& directory, std::string_view name) {
  // On success the stream owns fd and closedir closes it; on failure fd is still ours to close.
  DIR* dir = fdopendir(fd);
  if (dir == nullptr) {
    close(fd);
    return {};
  }
  std::string found;
  while (const struct dirent* entry = readdir(dir)) {
    const std::string_view entryName = entry->d_name;
    // readdir gives entries in no set order, so all are looked at. The stat comes last and is
    // spent only on a match that would sort before the one held.
    if (SameIgnoringCase(entryName, name) && (found.empty() || entryName < found) &&
        IsRegularFile(directory + std::string(entryName))) {
      found = entryName;
    }
  }
  closedir(dir);
  return found;
}

// The same answer without listing the directory (open as fd, which this
// closes): the spellings of name that differ at letters, tried in byte
// order (a capital sorts before its small letter); the first regular file
// wins.
std::string FirstRegularSpelling(int fd, std::string_view name, const std::vector<size_t>& letters) {
  std::string spelling(name);
  std::string found;
  // Bit k of mask, counted from the top, makes the k-th letter small.
  for (uint64_t mask = 0; found.empty() && mask < (uint64_t{1} << letters.size()); ++mask) {
    // For "a1b" the letters are at 0 and 2, and masks 0 to 3 give "A1B", "A1b", "a1B" and "a1b",
    // which is byte order. The shift needs fewer than 64 letters; the caller's limit of 12 sees to
    // that.
    for (size_t k = 0; k < letters.size(); ++k) {
      const char c = name[letters[k]];
      spelling[letters[k]] = (mask >> (letters.size() - 1 - k)) & 1 ? AsciiLower(c) : AsciiUpper(c);
    }
    struct stat st {};
    // Flag 0 follows links, as IsRegularFile does, so both searches accept the same files.
    if (fstatat(fd, spelling.c_str(), &st, 0) == 0 && S_ISREG(st.st_mode)) found = spelling;
  }
  close(fd);
  return found;
}

}  // namespace

std::string FindRegularFileAnyCase(const std::string& directory, std::string_view name,
                                   int64_t listLimit) {
  const std::string exact = directory + std::string(name);
  if (IsRegularFile(exact)) return exact;
  const int fd = open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return {};
  const std::vector<size_t> letters = LetterPositions(name);
  struct stat st {};
  // "readme.txt" has 9 letters, so at most 512 spellings are tried in a large directory. With more
  // than 12 letters, or when fstat fails, the directory is listed whatever its size.
  const bool tryEach =
      letters.size() <= kMostLettersToTry && fstat(fd, &st) == 0 && st.st_size > listLimit;
  const std::string found =
      tryEach ? FirstRegularSpelling(fd, name, letters) : FirstRegularEntry(fd, directory, name);
  return found.empty() ? std::string{} : directory + found;
}

bool ReadFileStart(const std::string& path, size_t maxBytes, std::string& contents) {
  contents.clear();
  // Without O_NONBLOCK, opening a FIFO that has no writer would hang before the type check could
  // reject it.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (ok) {
    // The buffer never exceeds the reported size, so a huge maxBytes costs nothing for a small
    // file, and a file reporting size 0 gives empty contents and true.
    contents.resize(std::min<uint64_t>(maxBytes, static_cast<uint64_t>(st.st_size)));
    size_t done = 0;
    while (ok && done < contents.size()) {
      const ssize_t n = read(fd, contents.data() + done, contents.size() - done);
      if (n < 0 && errno == EINTR) continue;
      ok = n >= 0;
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    // Cuts the unfilled tail when the file shrank during the read, which still counts as success;
    // after a read error the bytes got so far remain, with false returned.
    contents.resize(done);
  }
  close(fd);
  return ok;
}

}  // namespace tamrix
