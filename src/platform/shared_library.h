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

}  // namespace tamrix
