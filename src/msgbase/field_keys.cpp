#include "msgbase/field_keys.h"

#include <algorithm>
#include <optional>

#include "msgbase/field_value.h"

namespace tamrix {

FieldKeys::FieldKeys(uint32_t maxNumbers, SubjectNumbers::Hash hash)
    : maxNumbers_(std::min(maxNumbers, kNoKey)), numbers_(hash) {}

uint32_t FieldKeys::KeyOf(std::string_view value) {
  if (numbers_.Count() < maxNumbers_) return numbers_.NumberOf(value);
  const uint32_t number = NumberOf(value);
  return number != kNoKey ? number : HashKey(value);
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
    // The stored text lacks the value's trailing blanks.
    FieldBuffer value;
    const std::string_view text = from_.numbers_.TextOf(key);
    const auto end = std::copy(text.begin(), text.end(), value.begin());
    const auto width = static_cast<size_t>(FieldWidth(FieldKind::From));
    std::fill(end, value.begin() + static_cast<std::ptrdiff_t>(width), ' ');
    rekeyed = to_.KeyOf(std::string_view(value.data(), width));
  }
  return rekeyed;
}

}  // namespace tamrix
