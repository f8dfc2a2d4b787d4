// Sets an environment variable for a test, and gives back its old value
// (or its absence) when the object goes.
#pragma once

#include <optional>
#include <string>

namespace tamrix::testing {

class ScopedEnv {
 public:
  // A value of nullptr unsets the variable.
  ScopedEnv(const char* name, const char* value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  void Set(const char* value) const;

  std::string name_;
  std::optional<std::string> old_;
};

}  // namespace tamrix::testing
