// Files of tests: a folder of its own under the temporary directory,
// reading a file back, and working in a folder for a while.
#pragma once

#include <string>
#include <string_view>

namespace tamrix::testing {

// A folder for a test's files, removed with everything in it when the
// object goes.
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

// The whole contents of a file, or "<missing>" when it cannot be read.
std::string ReadFile(const std::string& path);
// The whole contents of an open file, read by offset (its position stays).
std::string ReadDescriptor(int fd);

// Makes a folder the current directory while the object lives; aborts when
// it cannot change there or back.
class InDirectory {
 public:
  explicit InDirectory(const std::string& path);
  ~InDirectory();
  InDirectory(const InDirectory&) = delete;
  InDirectory& operator=(const InDirectory&) = delete;

 private:
  std::string previous_;
};

}  // namespace tamrix::testing
