#include "platform/system_services.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace tamrix {

uint64_t FreeMemory() {
  std::ifstream meminfo("/proc/meminfo");
  std::string key;
  uint64_t value = 0;
  std::string unit;
  while (meminfo >> key >> value >> unit) {
    if (key == "MemAvailable:") return value * 1024;
  }
  return 0;
}

std::string FormatFreeMemory(uint64_t bytes) {
  if (bytes <= 999999) return std::to_string(bytes);
  const uint64_t kilo = bytes / 1024;
  if (kilo <= 99999) return std::to_string(kilo) + "K";
  const uint64_t mega = bytes / (1024 * 1024);
  if (mega <= 99999) return std::to_string(mega) + "M";
  return std::to_string(bytes / (1024ull * 1024 * 1024)) + "G";
}

namespace {

void WriteAll(int fd, std::string_view text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

}  // namespace

void WriteConsole(std::string_view text) { WriteAll(STDERR_FILENO, text); }

void WriteOutput(std::string_view text) { WriteAll(STDOUT_FILENO, text); }

std::string ProgramDirectory() {
  char path[4096];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof(path) - 1);
  if (n <= 0) return {};
  std::string full(path, static_cast<size_t>(n));
  const size_t slash = full.rfind('/');
  return slash == std::string::npos ? std::string{} : full.substr(0, slash + 1);
}

bool TerminalSize(int& columns, int& rows) {
  for (int fd : {STDOUT_FILENO, STDIN_FILENO}) {
    struct winsize size {};
    if (ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
      columns = size.ws_col;
      rows = size.ws_row;
      return true;
    }
  }
  return false;
}

bool FileExists(const std::string& name) {
  struct stat st {};
  return stat(name.c_str(), &st) == 0;
}

std::string RegularFileProblem(const std::string& name) {
  struct stat st {};
  if (stat(name.c_str(), &st) != 0) return std::strerror(errno);
  if (S_ISDIR(st.st_mode)) return std::strerror(EISDIR);
  if (!S_ISREG(st.st_mode)) return "Not a regular file";
  const int fd = open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::strerror(errno);
  close(fd);
  return {};
}

}  // namespace tamrix
