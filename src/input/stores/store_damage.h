// What a reader found damaged in a store: the first place, in words, and
// how many more there were. A store with damage is still shown as far as
// it could be read; this is said in one line after the screen closes.
#pragma once

#include <cstdint>
#include <string>

namespace tamrix {

class StoreDamage {
 public:
  // Notes one damaged place ("message 12's text runs past the end of its
  // frame"); only the first is kept in words.
  void Note(std::string what);

  bool Any() const { return count_ > 0; }
  // The first place, with the number of the others when there were more;
  // empty when nothing was damaged.
  std::string Summary() const;

 private:
  std::string first_;
  uint64_t count_ = 0;
};

}  // namespace tamrix
