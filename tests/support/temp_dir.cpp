/*
 * Gives tests real files and folders, and reads contents back as plain bytes. InDirectory changes
 * the working directory of the whole process, so nested objects must go in the reverse order of
 * their creation to end where they began.
 */
#include "support/temp_dir.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace tamrix::testing {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tamrix-test-XXXXXX").string();
  // mkdtemp replaces the six X's in place, so it needs the string's own buffer, and path_ can be
  // set only afterwards.
  if (mkdtemp(pattern.data()) == nullptr) abort();
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::Write(std::string_view name, std::string_view bytes) const {
  const std::string path = Path(name);
  // The temporary stream closes at the end of this statement, so the file is complete before its
  // path is returned.
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return path;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "<missing>";
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string ReadDescriptor(int fd) {
  std::string bytes;
  char buffer[65536];
  off_t offset = 0;
  ssize_t n = 0;
  // pread does not move the descriptor's position, so the offset is advanced by hand; 0 at the end
  // of the file or -1 on an error ends the loop.
  while ((n = pread(fd, buffer, sizeof buffer, offset)) > 0) {
    bytes.append(buffer, static_cast<size_t>(n));
    offset += n;
  }
  return bytes;
}

InDirectory::InDirectory(const std::string& path) {
  std::error_code ignored;
  previous_ = std::filesystem::current_path(ignored).string();
  if (chdir(path.c_str()) != 0) abort();
}

InDirectory::~InDirectory() {
  // An empty previous_ means the old directory could not be determined, so there is nowhere to
  // return to.
  if (!previous_.empty() && chdir(previous_.c_str()) != 0) abort();
}

}  // namespace tamrix::testing
