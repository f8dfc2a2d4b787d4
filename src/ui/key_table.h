// Key tables: each mode of the program (the browse loop, the scrolling of
// the message text, the contents list and its bar) binds its keys in a
// table of its own, one row for each thing a key does there. A row holds
// the keys it binds as its member `keys`; RowFor finds the row of a key.
#pragma once

#include <array>
#include <iterator>

#include "platform/keyboard.h"
#include "ui/key_code.h"

namespace tamrix {

// The keys of one row: a letter key, other keys, or both.
class Keys {
 public:
  // No key: a row that only gives a line of the help window.
  constexpr Keys() = default;
  // Keys that are not letters (control characters, extended keys).
  constexpr Keys(PcKey first, PcKey second = 0) : others_{first, second} {}  // NOLINT: a row's keys
  // A character bound as a PcKey would not answer to the Cyrillic letter on
  // its key: a letter is bound with Letter.
  Keys(char, PcKey = 0) = delete;
  // A letter key (upper case), on which either case works, and so does the
  // Cyrillic letter on the same key in the Russian layout; and one other key.
  static constexpr Keys Letter(char letter, PcKey other = 0) {
    Keys keys(other);
    keys.letter_ = letter;
    return keys;
  }

  bool Takes(KeyCode key) const;

 private:
  char letter_ = 0;
  std::array<PcKey, 2> others_{};
};

// The first row of rows that binds key, or nullptr.
template <typename Rows>
auto RowFor(const Rows& rows, KeyCode key) -> decltype(std::data(rows)) {
  for (const auto& row : rows) {
    if (row.keys.Takes(key)) return &row;
  }
  return nullptr;
}

}  // namespace tamrix
