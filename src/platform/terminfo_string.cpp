/*
 * Turns a terminfo capability into bytes to send, parsing it once so that repeated expansions need
 * no library call. The constructor strips padding, then splits the rest into text and parameter
 * pieces; Append joins these, and Length adds up their sizes. If any other % sequence occurs, both
 * fall back to tiparm on the whole string.
 */
#include "platform/terminfo_string.h"

#include <curses.h>

#include <charconv>

// Last: it defines macros named like terminfo capabilities (lines, columns).
#include <term.h>

namespace tamrix {

std::string WithoutPadding(std::string_view capability) {
  std::string out;
  for (size_t i = 0; i < capability.size(); ++i) {
    // An opening "$<" with no ">" after it is kept as ordinary text.
    if (capability.substr(i, 2) == "$<") {
      const size_t close = capability.find('>', i);
      if (close != std::string_view::npos) {
        i = close;
        continue;
      }
    }
    out += capability[i];
  }
  return out;
}

TerminfoString::TerminfoString(std::string_view capability)
    : capability_(WithoutPadding(capability)) {
  compiled_ = Compile();
}

bool TerminfoString::Compile() {
  std::string_view rest = capability_;
  const auto text = [this](char ch) {
    if (pieces_.empty() || pieces_.back().parameter != 0) pieces_.push_back({});
    pieces_.back().text += ch;
  };
  while (!rest.empty()) {
    if (rest[0] != '%') {
      text(rest[0]);
      rest.remove_prefix(1);
    } else if (rest.starts_with("%%")) {
      text('%');
      rest.remove_prefix(2);
    } else if (rest.starts_with("%i")) {
      // Added to both parameters at expansion, wherever %i stands: "%i%p1%d;%p2%d" with 4 and 9
      // gives "5;10".
      increment_ = 1;
      rest.remove_prefix(2);
    } else if (rest.starts_with("%p1%d") || rest.starts_with("%p2%d")) {
      pieces_.push_back({{}, rest[2] - '0'});
      rest.remove_prefix(5);
    } else {
      // Pieces gathered so far stay behind, but are not read while compiled_ is false.
      return false;
    }
  }
  return true;
}

void TerminfoString::Append(std::string& out, int first, int second) const {
  if (!compiled_) {
    // tiparm takes a writable string in older headers; it does not change it.
    const char* expanded = tiparm(const_cast<char*>(capability_.c_str()), first, second);
    if (expanded != nullptr) out += expanded;
    return;
  }
  for (const Piece& piece : pieces_) {
    if (piece.parameter == 0) {
      out += piece.text;
      continue;
    }
    char digits[16];
    const int value = (piece.parameter == 1 ? first : second) + increment_;
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
  }
}

size_t TerminfoString::Length(int first, int second) const {
  if (!compiled_) return Expand(first, second).size();
  size_t length = 0;
  for (const Piece& piece : pieces_) {
    if (piece.parameter == 0) {
      length += piece.text.size();
      continue;
    }
    int value = (piece.parameter == 1 ? first : second) + increment_;
    // One for the first digit, one more for a minus sign; -10 starts at 2 and the loop makes it 3.
    // Testing both signs avoids negating the lowest int, which would overflow.
    length += value < 0 ? 2 : 1;
    while (value >= 10 || value <= -10) {
      value /= 10;
      ++length;
    }
  }
  return length;
}

std::string TerminfoString::Expand(int first, int second) const {
  std::string out;
  Append(out, first, second);
  return out;
}

}  // namespace tamrix
