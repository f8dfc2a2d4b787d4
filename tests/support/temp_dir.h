// A folder of its own under the temporary directory for a test's files,
// removed with everything in it when the object goes.
#pragma once

#include <string>
#include <string_view>

namespace tamrix::testing {

class TempDir {
 public:
  // Aborts when no folder can be made: nothing can be tested without it.
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& Path() const { return path_; }
  // The path of a file name in the folder.
  std::string Path(std::string_view name) const { return path_ + "/" + std::string(name); }
  // Writes bytes to the file name in the folder (replacing it); its path.
  std::string Write(std::string_view name, std::string_view bytes) const;

 private:
  std::string path_;
};

}  // namespace tamrix::testing
