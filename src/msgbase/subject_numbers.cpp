/*
 * Files each distinct text once and hands out its index as the number, through an open-addressed
 * table whose slots join half of the hash to the number. A lookup cuts trailing blanks, hashes,
 * then walks from the home slot to either the text or a free slot. NumberOf fills that free slot
 * and appends the text, while Find leaves the table alone. starts_ and texts_ grow together, so a
 * text ends where the next one starts.
 */
#include "msgbase/subject_numbers.h"

#include <bit>
#include <cstring>

namespace tamrix {
namespace {

std::string_view WithoutTrailingBlanks(std::string_view text) {
  const size_t last = text.find_last_not_of(' ');
  return text.substr(0, last == std::string_view::npos ? 0 : last + 1);
}

uint64_t Mix(uint64_t h) {
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDull;
  h ^= h >> 33;
  h *= 0xC4CEB9FE1A85EC53ull;
  return h ^ (h >> 33);
}

// One multiply and a rotation per eight bytes (the rotation brings the
// product's high bits down into the next word's), the full mix at the end;
// tail holds the bytes after the last whole word.
template <typename Tail>
inline uint64_t Hash(const char* text, size_t size, Tail tail) {
  constexpr uint64_t kOdd = 0x9E3779B97F4A7C15ull;
  // The size is part of the hash because the tail word is zero-filled: otherwise a short text and
  // the same text with a NUL byte added would hash alike.
  uint64_t h = kOdd ^ size;
  size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    uint64_t word = 0;
    std::memcpy(&word, text + i, 8);
    h = std::rotl((h ^ word) * kOdd, 29);
  }
  return Mix(h ^ tail(text + i, size - i));
}

}  // namespace

uint64_t HashValue(std::string_view text) {
  return Hash(text.data(), text.size(), [](const char* rest, size_t count) {
    uint64_t word = 0;
    std::memcpy(&word, rest, count);
    return word;
  });
}

uint64_t HashValueOfWords(const char* text, size_t size) {
  return Hash(text, size, [](const char* rest, size_t count) {
    uint64_t word = 0;
    std::memcpy(&word, rest, 8);
    // Clears the bytes past the end, which matches HashValue's zero-filled word on a little-endian
    // machine: for count 3 the shift is 40 and the mask 0xFFFFFF. A count of 0 would shift by 64,
    // which is undefined, so it has its own case.
    return count == 0 ? 0 : word & (~uint64_t{0} >> (64 - 8 * count));
  });
}

std::string_view SubjectNumbers::TextOf(uint32_t number) const {
  const size_t start = starts_[number];
  const size_t end = number + 1 < starts_.size() ? starts_[number + 1] : texts_.size();
  return std::string_view(texts_.data() + start, end - start);
}

uint32_t SubjectNumbers::NumberOf(std::string_view value) {
  const std::string_view text = WithoutTrailingBlanks(value);
  return NumberOf(text, hash_(text));
}

uint32_t SubjectNumbers::NumberOfHashed(std::string_view text, uint64_t hash) {
  // A table with another hash function must not file a value under HashValue's result, or Find
  // would look for it elsewhere.
  return NumberOf(text, hash_ == HashValue ? hash : hash_(text));
}

uint32_t SubjectNumbers::NumberOf(std::string_view text, uint64_t hash) {
  // Growing first keeps the table at most half full, so the walk in SlotOf meets a free slot and
  // ends. 1024 slots hold 512 values; the next call doubles them.
  if (2 * (Count() + 1) > slots_.size()) Grow();
  const size_t slot = SlotOf(text, hash);
  if (slots_[slot] == 0) {
    // Count() is starts_.size(), so the number must be taken before the push below.
    slots_[slot] = Slot(hash, static_cast<uint32_t>(Count()));
    starts_.push_back(static_cast<uint32_t>(texts_.size()));
    texts_.append(text.data(), text.size());
  }
  return NumberIn(slots_[slot]);
}

std::optional<uint32_t> SubjectNumbers::Find(std::string_view value) const {
  const std::string_view text = WithoutTrailingBlanks(value);
  return FindHashed(text, hash_(text));
}

std::optional<uint32_t> SubjectNumbers::FindHashed(std::string_view text, uint64_t hash) const {
  // With no slots the mask would wrap round to the largest size_t.
  if (slots_.empty()) return std::nullopt;
  const uint64_t held = slots_[SlotOf(text, hash)];
  return held == 0 ? std::nullopt : std::optional<uint32_t>(NumberIn(held));
}

size_t SubjectNumbers::SlotOf(std::string_view text, uint64_t hash) const {
  const size_t mask = slots_.size() - 1;
  for (size_t slot = Home(hash, mask);; slot = (slot + 1) & mask) {
    const uint64_t held = slots_[slot];
    // Equal hash halves are verified against the text: a collision of two
    // different values gives each its own number.
    if (held == 0 || ((held ^ hash) >> 32 == 0 && TextOf(NumberIn(held)) == text)) return slot;
  }
}

void SubjectNumbers::Grow() {
  PageArray<uint64_t> slots;
  slots.assign(slots_.empty() ? 1024 : 2 * slots_.size(), 0);
  const size_t mask = slots.size() - 1;
  for (size_t old = 0; old < slots_.size(); ++old) {
    const uint64_t held = slots_[old];
    if (held == 0) continue;
    // The slot's high half is enough to place it again, and no texts are compared because the
    // values are already distinct.
    size_t slot = Home(held, mask);
    while (slots[slot] != 0) slot = (slot + 1) & mask;
    slots[slot] = held;
  }
  slots_ = std::move(slots);
}

}  // namespace tamrix
