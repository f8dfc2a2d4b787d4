/*
 * Saves the variable's old value before overwriting it, so that the destructor can put back that
 * value or its absence through the same Set.
 */
#include "support/scoped_env.h"

#include <cstdlib>

namespace tamrix::testing {

ScopedEnv::ScopedEnv(const char* name, const char* value) : name_(name) {
  if (const char* old = std::getenv(name)) old_ = old;
  Set(value);
}

ScopedEnv::~ScopedEnv() { Set(old_ ? old_->c_str() : nullptr); }

void ScopedEnv::Set(const char* value) const {
  if (value == nullptr) {
    unsetenv(name_.c_str());
  } else {
    setenv(name_.c_str(), value, 1);
  }
}

}  // namespace tamrix::testing
