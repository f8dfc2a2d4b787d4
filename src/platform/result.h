// What a step that can fail gives back: its value, or the error that
// stopped it (what failed and, where the system said why, its errno).
#pragma once

#include <cstring>
#include <string>
#include <utility>
#include <variant>

namespace tamrix {

struct Error {
  std::string what;  // what failed, in words for the user (empty: the reason says it)
  int code = 0;      // the errno that said why; 0 when there is none

  // what, then the system's reason when there is one: "cannot read: Is a
  // directory"; the reason alone when the system's words say all.
  std::string Message() const {
    if (code == 0) return what;
    return what.empty() ? std::strerror(code) : what + ": " + std::strerror(code);
  }
};

template <typename T>
class [[nodiscard]] Result {
 public:
  // Implicit, so that a function returns its value or its error as it is.
  Result(T value) : state_(std::move(value)) {}
  Result(Error error) : state_(std::move(error)) {}

  bool ok() const { return std::holds_alternative<T>(state_); }
  explicit operator bool() const { return ok(); }
  T& value() { return std::get<T>(state_); }
  const T& value() const { return std::get<T>(state_); }
  T& operator*() { return value(); }
  const T& operator*() const { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  const Error& error() const { return std::get<Error>(state_); }

 private:
  std::variant<T, Error> state_;
};

// A step with no value: success, or its error.
template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Error error) : error_(std::move(error)), failed_(true) {}

  bool ok() const { return !failed_; }
  explicit operator bool() const { return ok(); }
  const Error& error() const { return error_; }

 private:
  Error error_;
  bool failed_ = false;
};

}  // namespace tamrix
