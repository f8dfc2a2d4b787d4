/*
 * Creates a uniquely named folder under the system's temporary path, writes test files into it
 * byte for byte and deletes it with its contents on destruction.
 */
#include "msgbase/temp_dir.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>

namespace tamrix::fixtures {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tamrix_msgbase_XXXXXX").string();
  // mkdtemp fills in the X's within pattern itself; if it fails, path_ stays empty and the
  // destructor removes nothing.
  if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::Write(const std::string& name, std::string_view bytes) const {
  const std::string path = path_ + "/" + name;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return path;
}

std::string JoinLines(const std::vector<std::string>& lines, std::string_view lineEnd) {
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += lineEnd;
  }
  return text;
}

}  // namespace tamrix::fixtures
