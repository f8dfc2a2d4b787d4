// A run-time library loaded by its name when a feature first needs it, and
// its functions looked up by their symbols. It is never unloaded: the
// functions stay valid for the whole run.
#pragma once

#include <string>
#include <type_traits>

namespace tamrix {

class SharedLibrary {
 public:
  explicit SharedLibrary(const char* name);

  // Sets function to the library's symbol; the first one missing becomes
  // the failure.
  template <typename Function>
  void Resolve(const char* symbol, Function& function) {
    static_assert(std::is_pointer_v<Function>);
    function = reinterpret_cast<Function>(Lookup(symbol));
  }

  // Why the library or one of its functions cannot be used; empty when all can.
  const std::string& failure() const { return failure_; }

 private:
  void* Lookup(const char* symbol);

  std::string name_;
  void* handle_ = nullptr;
  std::string failure_;
};

// The functions of Api, loaded from the library name at the first call and
// kept for the whole run, failure included. Api has a Resolve(SharedLibrary&)
// that looks up each of its functions, and a std::string failure.
template <typename Api>
const Api& LoadedOnce(const char* name) {
  static const Api api = [name] {
    Api loaded;
    SharedLibrary library(name);
    loaded.Resolve(library);
    loaded.failure = library.failure();
    return loaded;
  }();
  return api;
}

}  // namespace tamrix
