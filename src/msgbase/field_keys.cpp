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
  if (value.size() != kWidth) return KeyFromTable(value);
  Recent& recent = recent_[RecentSlot(value)];
  if (recent.key == kNoKey || std::memcmp(recent.value.data(), value.data(), kWidth) != 0) {
    recent.key = KeyFromTable(value);
    std::memcpy(recent.value.data(), value.data(), kWidth);
  }
  return recent.key;
}

FieldKeys::Window FieldKeys::WindowOf(std::string_view window) {
  static_assert(kWidth < sizeof(Window), "the size goes in the last byte");
  Window words;
  std::memcpy(words.data(), window.data(), sizeof(words));
  const size_t size = window.size();
  for (size_t k = 0; k < words.size(); ++k) {
    const size_t kept = size - std::min(size, 8 * k);
    if (kept < 8) words[k] &= (uint64_t{1} << (8 * kept)) - 1;
  }
  words.back() |= uint64_t{size} << 56;
  return words;
}

size_t FieldKeys::RecentWindowSlot(const Window& window) {
  const uint64_t folded = window[0] ^ std::rotl(window[1], 7) ^ std::rotl(window[2], 14) ^ window[3];
  return (folded * 0x9E3779B97F4A7C15ull) >> 56;  // one of 256
}

uint32_t FieldKeys::KeyOfLine(uint8_t fieldColumn, std::string_view line) {
  // The line's slack is readable past the window.
  const Window window = WindowOf(ValueWindow(FieldKind::From, fieldColumn, line));
  RecentWindow& recent = recentWindows_[RecentWindowSlot(window)];
  uint64_t differ = recent.key == kNoKey ? 1 : 0;
  for (size_t k = 0; k < window.size(); ++k) differ |= recent.window[k] ^ window[k];
  if (differ != 0) {
    FieldBuffer value;
    recent.key = KeyOf(MadeField(FieldKind::From, fieldColumn, line, value).value);
    recent.window = window;
  }
  return recent.key;
}

size_t FieldKeys::RecentSlot(std::string_view value) {
  uint64_t first = 0;
  uint64_t second = 0;
  std::memcpy(&first, value.data(), 8);
  std::memcpy(&second, value.data() + 8, 8);
  return ((first ^ (second >> 1)) * 0x9E3779B97F4A7C15ull) >> 58;
}

uint32_t FieldKeys::KeyFromTable(std::string_view value) {
  if (numbers_.Count() < maxNumbers_) {
    const uint32_t number = numbers_.NumberOf(value);
    if (numbers_.Count() == maxNumbers_) MarkNumbered();
    return number;
  }
  const uint32_t hashKey = HashKey(value);
  if (!MayBeNumbered(hashKey)) return hashKey;
  const uint32_t number = NumberOf(value);
  return number != kNoKey ? number : hashKey;
}

void FieldKeys::MarkNumbered() {
  numbered_.assign(kNumberedBits / 64, 0);
  for (uint32_t number = 0; number < numbers_.Count(); ++number) {
    FieldBuffer value;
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
  if (rekeyed == kNoKey) {
    FieldBuffer value;
    rekeyed = to_.KeyOf(from_.ValueOf(key, value));
  }
  return rekeyed;
}

}  // namespace tamrix
