// Finds the lines of a dump that begin with the separator, in bytes fed
// piece by piece. A line begins at the start of the dump and after every CR
// or LF (the place between the CR and the LF of a line end holds no
// separator, which has no line end in it).
//
// Use:
//   SeparatorFinder finder(settings.separator);
//   finder.Split(piece, false, sink);  // for every piece, then
//   finder.Split({}, true, sink);
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace tamrix {

class SeparatorFinder {
 public:
  // An empty separator finds nothing: every byte is text.
  explicit SeparatorFinder(std::string_view separator = {}) : separator_(separator) {}

  // Gets the bytes in order: runs of text, and apart from them each
  // separator that begins a line (separator true).
  using Sink = std::function<void(std::string_view bytes, bool separator)>;

  // Passes bytes on to sink. Bytes at the end of bytes that may begin a
  // separator are held back and passed on with the next call; with last,
  // they are passed on as text.
  void Split(std::string_view bytes, bool last, const Sink& sink);

  const std::string& separator() const { return separator_; }

 private:
  std::string separator_;
  std::string held_;         // the start of a line that may begin a separator
  bool atLineStart_ = true;  // the next byte begins a line
};

}  // namespace tamrix
