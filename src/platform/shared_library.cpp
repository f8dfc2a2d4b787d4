/*
 * Loads a library with dlopen and keeps only the first failure, so a failed load is not hidden by
 * the lookups after it, which return nullptr.
 */
#include "platform/shared_library.h"

#include <dlfcn.h>

namespace tamrix {
namespace {

// The loader's words for its last failure, or what failed.
std::string LoaderError(const std::string& what) {
  const char* text = dlerror();
  return text != nullptr ? text : what;
}

}  // namespace

SharedLibrary::SharedLibrary(const char* name) : name_(name) {
  // RTLD_NOW makes a library with unresolved functions fail here rather than at a later call.
  handle_ = dlopen(name, RTLD_NOW | RTLD_LOCAL);
  if (handle_ == nullptr) failure_ = LoaderError(name_ + " cannot be loaded");
}

void* SharedLibrary::Lookup(const char* symbol) {
  if (handle_ == nullptr) return nullptr;
  void* const address = dlsym(handle_, symbol);
  if (address == nullptr && failure_.empty()) {
    failure_ = LoaderError(name_ + ": no " + symbol);
  }
  return address;
}

}  // namespace tamrix
