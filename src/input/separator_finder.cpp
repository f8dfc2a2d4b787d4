#include "input/separator_finder.h"

namespace tamrix {
namespace {

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

}  // namespace

void SeparatorFinder::Split(std::string_view bytes, bool last, const Sink& sink) {
  std::string joined;  // the bytes held back by the last call, then these
  if (!held_.empty()) {
    joined = std::move(held_);
    held_.clear();
    joined.append(bytes);
    bytes = joined;
  }
  if (separator_.empty()) {
    if (!bytes.empty()) sink(bytes, false);
    return;
  }
  size_t from = 0;  // the start of the text not passed on yet
  auto passText = [&](size_t to) {
    if (to > from) sink(bytes.substr(from, to - from), false);
  };
  // The separator's first byte is looked for (a form feed as a rule, rare
  // in text), and then whether a line begins there.
  for (size_t p = bytes.find(separator_[0]); p != std::string_view::npos;
       p = bytes.find(separator_[0], p)) {
    const bool lineStart = p == 0 ? atLineStart_ : IsLineEnd(bytes[p - 1]);
    const std::string_view here = bytes.substr(p, separator_.size());
    if (lineStart && here == separator_) {
      passText(p);
      sink(here, true);
      from = p = p + here.size();
      continue;
    }
    if (lineStart && !last && here.size() < separator_.size() && separator_.starts_with(here)) {
      passText(p);
      held_.assign(here);
      atLineStart_ = true;
      return;
    }
    ++p;
  }
  passText(bytes.size());
  if (!bytes.empty()) atLineStart_ = IsLineEnd(bytes.back());
}

}  // namespace tamrix
