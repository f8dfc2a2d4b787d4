/*
 * Gives field values 32-bit keys that can be compared in place of the text. The first maxNumbers_
 * distinct values get numbers from a table; once it is full, new values get a hash key, while
 * numbered ones keep their number. Two small caches of recent values and raw windows stand before
 * the table. They need no clearing, because a value's key does not change once given.
 */
#include "msgbase/field_keys.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>

#include "msgbase/field_value.h"

namespace tamrix {

FieldKeys::FieldKeys(uint32_t maxNumbers, SubjectNumbers::Hash hash)
    : maxNumbers_(std::min(maxNumbers, kNoKey)), numbers_(hash) {}

uint32_t FieldKeys::KeyOf(std::string_view value) {
  // The cache slots hold exactly kWidth bytes, so a value of another length goes straight to the
  // table.
  if (value.size() != kWidth) return KeyFromTable(value);
  Recent& recent = recent_[RecentSlot(value)];
  if (recent.key == kNoKey || std::memcmp(recent.value.data(), value.data(), kWidth) != 0) {
    recent.key = KeyFromTable(value);
    std::memcpy(recent.value.data(), value.data(), kWidth);
  }
  return recent.key;
}

uint32_t FieldKeys::KeyOfLine(uint8_t fieldColumn, std::string_view line) {
  // The window as words: its bytes (the line's slack is readable past it),
  // those past its size zero, its size in the last byte. Kept in
  // registers: the words are compared as they are made.
  static_assert(kWidth > 24 && kWidth < 32, "a window and its size fill four words");
  const std::string_view window = ValueWindow(FieldKind::From, fieldColumn, line);
  const size_t size = window.size();
  const auto word = [&window, size](size_t k) {
    uint64_t bytes = 0;
    std::memcpy(&bytes, window.data() + 8 * k, 8);
    // With size 20, word 2 keeps 20 - 16 = 4 bytes and word 3 keeps none. Eight or more take the
    // branch below, as a shift by 64 is undefined.
    const size_t kept = size - std::min(size, 8 * k);
    return kept >= 8 ? bytes : bytes & ((uint64_t{1} << (8 * kept)) - 1);
  };
  // The size sets a window that ends in NUL bytes apart from a shorter one, whose missing bytes
  // are zero as well.
  const Window words = {word(0), word(1), word(2), word(3) | uint64_t{size} << 56};
  const uint64_t folded = words[0] ^ std::rotl(words[1], 7) ^ std::rotl(words[2], 14) ^ words[3];
  RecentWindow& recent = recentWindows_[(folded * 0x9E3779B97F4A7C15ull) >> 58];  // one of 64
  if (recent.key == kNoKey || ((recent.window[0] ^ words[0]) | (recent.window[1] ^ words[1]) |
                               (recent.window[2] ^ words[2]) | (recent.window[3] ^ words[3])) != 0) {
    FieldBuffer value;
    recent.key = KeyOf(MadeField(FieldKind::From, fieldColumn, line, value).value);
    recent.window = words;
  }
  return recent.key;
}

size_t FieldKeys::RecentSlot(std::string_view value) {
  uint64_t first = 0;
  uint64_t second = 0;
  std::memcpy(&first, value.data(), 8);
  std::memcpy(&second, value.data() + 8, 8);
  // The shift keeps two equal halves, such as blanks, from cancelling to zero; the top six bits of
  // the product pick a slot from 0 to 63.
  return ((first ^ (second >> 1)) * 0x9E3779B97F4A7C15ull) >> 58;
}

uint32_t FieldKeys::KeyFromTable(std::string_view value) {
  if (numbers_.Count() < maxNumbers_) {
    const uint32_t number = numbers_.NumberOf(value);
    // This is the one call that fills the table, so the bits are made once, before the first
    // lookup that needs them. With maxNumbers_ 0 it never comes, and each value gets a hash key.
    if (numbers_.Count() == maxNumbers_) MarkNumbered();
    return number;
  }
  const uint32_t hashKey = HashKey(value);
  // A clear bit proves that the value has no number and saves the table search; a set bit may come
  // from another value, so the table decides.
  if (!MayBeNumbered(hashKey)) return hashKey;
  const uint32_t number = NumberOf(value);
  return number != kNoKey ? number : hashKey;
}

void FieldKeys::MarkNumbered() {
  numbered_.assign(kNumberedBits / 64, 0);
  for (uint32_t number = 0; number < numbers_.Count(); ++number) {
    FieldBuffer value;
    // The hash must be taken over the padded value, as KeyFromTable does, or the bit would not be
    // found again. Bit 130 is bit 2 of word 2.
    const uint32_t bit = HashKey(ValueOf(number, value)) % kNumberedBits;
    numbered_[bit / 64] |= uint64_t{1} << (bit % 64);
  }
}

bool FieldKeys::MayBeNumbered(uint32_t hashKey) const {
  const uint32_t bit = hashKey % kNumberedBits;
  return !numbered_.empty() && (numbered_[bit / 64] >> (bit % 64) & 1) != 0;
}

std::string_view FieldKeys::ValueOf(uint32_t number, FieldBuffer& value) const {
  // The stored text lacks the value's trailing blanks.
  const std::string_view text = numbers_.TextOf(number);
  const auto end = std::copy(text.begin(), text.end(), value.begin());
  std::fill(end, value.begin() + static_cast<std::ptrdiff_t>(kWidth), ' ');
  return std::string_view(value.data(), kWidth);
}

uint32_t FieldKeys::NumberOf(std::string_view value) const {
  return numbers_.Find(value).value_or(kNoKey);
}

uint32_t FieldKeys::HashKey(std::string_view value) { return FieldKey(value) | kHashBit; }

FieldKeys::Rekeying::Rekeying(const FieldKeys& from, FieldKeys& to)
    : from_(from), to_(to), keys_(from.numbers_.Count(), kNoKey) {}

uint32_t FieldKeys::Rekeying::operator()(uint32_t key) {
  if (!IsNumber(key)) return key;
  uint32_t& rekeyed = keys_[key];
  // Each number is translated once, when first met. It must be below from's count at construction,
  // which fixed the size of keys_.
  if (rekeyed == kNoKey) {
    FieldBuffer value;
    rekeyed = to_.KeyOf(from_.ValueOf(key, value));
  }
  return rekeyed;
}

}  // namespace tamrix
