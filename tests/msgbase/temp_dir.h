// A temporary directory for fixture files, removed with everything in it
// when the object goes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tamrix::fixtures {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& Path() const { return path_; }
  // Writes bytes to the file name in the directory; returns its path.
  std::string Write(const std::string& name, std::string_view bytes) const;

 private:
  std::string path_;
};

// The lines joined, each followed by lineEnd.
std::string JoinLines(const std::vector<std::string>& lines, std::string_view lineEnd = "\r\n");

}  // namespace tamrix::fixtures
