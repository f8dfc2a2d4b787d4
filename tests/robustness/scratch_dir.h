// The private folder of a check (dumps, control files, saved output) and
// helpers for files in it.
#pragma once

#include <string>
#include <string_view>

#include "support/temp_dir.h"

namespace tamrix::robustness {

using ScratchDir = testing::TempDir;

// The whole contents of a file; empty when it cannot be read.
std::string ReadFile(const std::string& path);

// Makes a folder the current directory while the object lives.
class CurrentDirectory {
 public:
  explicit CurrentDirectory(const std::string& path);
  ~CurrentDirectory();
  CurrentDirectory(const CurrentDirectory&) = delete;
  CurrentDirectory& operator=(const CurrentDirectory&) = delete;

 private:
  std::string previous_;
};

}  // namespace tamrix::robustness
