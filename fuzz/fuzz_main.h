// Turns a check's failure into a crash that libFuzzer reports and keeps.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

namespace tamrix::fuzzing {

inline void Require(const std::string& failure) {
  if (failure.empty()) return;
  std::fprintf(stderr, "property failed: %s\n", failure.c_str());
  std::abort();
}

}  // namespace tamrix::fuzzing
