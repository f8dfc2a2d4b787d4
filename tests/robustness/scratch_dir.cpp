/*
 * Reads whole files and switches the process's current directory for an object's lifetime,
 * aborting when a switch fails.
 */
#include "robustness/scratch_dir.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace tamrix::robustness {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

CurrentDirectory::CurrentDirectory(const std::string& path) {
  std::error_code ignored;
  // If the current path cannot be read, previous_ stays empty and the destructor does not switch
  // back.
  previous_ = std::filesystem::current_path(ignored).string();
  if (chdir(path.c_str()) != 0) abort();
}

CurrentDirectory::~CurrentDirectory() {
  if (!previous_.empty() && chdir(previous_.c_str()) != 0) abort();
}

}  // namespace tamrix::robustness
