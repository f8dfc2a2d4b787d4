#include "robustness/scratch_dir.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace tamrix::robustness {

ScratchDir::ScratchDir() {
  const char* base = getenv("TMPDIR");
  std::string pattern =
      std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/tamrix-robust-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) abort();  // nothing can be checked without it
  path_ = pattern;
}

ScratchDir::~ScratchDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string ScratchDir::Write(std::string_view name, std::string_view bytes) const {
  const std::string path = path_ + "/" + std::string(name);
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return path;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

CurrentDirectory::CurrentDirectory(const std::string& path) {
  std::error_code ignored;
  previous_ = std::filesystem::current_path(ignored).string();
  if (chdir(path.c_str()) != 0) abort();
}

CurrentDirectory::~CurrentDirectory() {
  if (!previous_.empty() && chdir(previous_.c_str()) != 0) abort();
}

}  // namespace tamrix::robustness
