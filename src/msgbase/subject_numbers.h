// Numbers for subject values, so that threads are linked from numbers in
// memory instead of texts read back from the file. A 64-bit hash of a
// value finds its slot and the stored text decides: two different values
// never share a number, however their hashes fall.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/page_array.h"

namespace tamrix {

// The 64-bit hash SubjectNumbers files a value under.
uint64_t HashValue(std::string_view text);
// HashValue of the size bytes at text, which must be followed by eight
// readable bytes (their values do not matter): the last word is read whole.
uint64_t HashValueOfWords(const char* text, size_t size);

class SubjectNumbers {
 public:
  using Hash = uint64_t (*)(std::string_view text);
  // hash is replaced only by tests, to force collisions.
  explicit SubjectNumbers(Hash hash = HashValue) : hash_(hash) {}

  // The number of a field value: equal values get the same number, other
  // values other numbers, counted 0, 1, 2 ... in the order first seen.
  // Trailing blanks do not count (field values are blank-filled).
  uint32_t NumberOf(std::string_view value);
  // The same for a value without its trailing blanks whose HashValue is
  // given (it spares hashing the text again).
  uint32_t NumberOfHashed(std::string_view text, uint64_t hash);
  // Asks the processor to fetch where NumberOfHashed will first look for a
  // value of this hash, so that work done meanwhile hides the wait.
  void Prefetch(uint64_t hash) const {
    if (!slots_.empty()) __builtin_prefetch(slots_.data() + Home(hash, slots_.size() - 1));
  }
  // The number of a value already seen; nothing is added.
  std::optional<uint32_t> Find(std::string_view value) const;
  // The same for a value without its trailing blanks whose hash is given
  // (as HashValue or ForEachValue of a table that hashes as this one does
  // gives it).
  std::optional<uint32_t> FindHashed(std::string_view text, uint64_t hash) const;
  // Calls visit(number, hash) for every value, in no set order, with the
  // part of the value's hash that FindHashed needs.
  template <typename Visit>
  void ForEachValue(const Visit& visit) const {
    for (size_t slot = 0; slot < slots_.size(); ++slot) {
      if (slots_[slot] != 0) visit(NumberIn(slots_[slot]), slots_[slot] & kHighHalf);
    }
  }
  // How many different values were seen.
  size_t Count() const { return starts_.size(); }
  // The value of a number given, without its trailing blanks.
  std::string_view TextOf(uint32_t number) const;

 private:
  // The number of text (no trailing blanks) whose hash is given.
  uint32_t NumberOf(std::string_view text, uint64_t hash);
  // The slot that holds text's number, or else the free slot where it goes.
  size_t SlotOf(std::string_view text, uint64_t hash) const;
  static constexpr uint64_t kHighHalf = ~uint64_t{0xFFFFFFFF};
  static uint64_t Slot(uint64_t hash, uint32_t number) {
    return (hash & kHighHalf) | (uint64_t{number} + 1);
  }
  // Where a value of the hash given is looked for first: the slots keep
  // the hash's high half, so that it is all growing needs.
  static size_t Home(uint64_t hash, size_t mask) { return (hash >> 32) & mask; }
  static uint32_t NumberIn(uint64_t slot) { return static_cast<uint32_t>(slot) - 1; }
  void Grow();

  // In pages from the system (PageArray), which grow without leaving
  // freed copies behind: a table per part of a parallel load stays as
  // small as its values.
  // The hash's high half above number + 1, or 0 for a free slot: a probe
  // reads a value's text only where the halves agree.
  PageArray<uint64_t> slots_;
  PageArray<uint32_t> starts_;  // of each number's text in texts_
  PageArray<char> texts_;       // every value once, trailing blanks cut
  Hash hash_;
};

}  // namespace tamrix
