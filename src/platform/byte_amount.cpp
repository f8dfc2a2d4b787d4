/*
 * Converts between byte counts and short text in binary units. Parsing is exact and rejects what
 * does not fit 64 bits, while formatting drops digits, so its output does not lead back to the
 * same count.
 */
#include "platform/byte_amount.h"

#include <array>
#include <cmath>
#include <string_view>

namespace tamrix {

std::optional<uint64_t> ParseByteAmount(std::string_view text) {
  static constexpr std::string_view kUnits = "kmgt";
  int shift = 0;
  if (!text.empty()) {
    const char last = text.back();
    const size_t unit = kUnits.find(last >= 'A' && last <= 'Z' ? static_cast<char>(last + 32) : last);
    if (unit != std::string_view::npos) {
      // The position in kUnits gives the power of 1024: G is at 2, so the shift is 30 and 20G is
      // 21474836480.
      shift = 10 * static_cast<int>(unit + 1);
      text.remove_suffix(1);
    }
  }
  // Nineteen digits always fit in 64 bits, so the loop needs no overflow check. A unit letter
  // alone is rejected here too.
  if (text.empty() || text.size() > 19) return std::nullopt;
  uint64_t number = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + static_cast<uint64_t>(c - '0');
  }
  if (shift > 0 && number > (UINT64_MAX >> shift)) return std::nullopt;
  return number << shift;
}

std::string FormatByteAmount(uint64_t bytes) {
  static constexpr std::array<std::string_view, 5> kUnits = {"KB", "MB", "GB", "TB", "PB"};
  if (bytes < 1024) return std::to_string(bytes) + " B";
  double value = static_cast<double>(bytes) / 1024;
  size_t unit = 0;
  while (value >= 1024 && unit + 1 < kUnits.size()) {
    value /= 1024;
    ++unit;
  }
  // Working in whole tenths cuts the figure: 10239 bytes give 99 and "9.9 KB", 10240 give 100 and
  // "10 KB".
  const auto tenths = static_cast<uint64_t>(std::floor(value * 10));
  const std::string figure = tenths < 100 ? std::to_string(tenths / 10) + "." +
                                                std::to_string(tenths % 10)
                                          : std::to_string(tenths / 10);
  return figure + " " + std::string(kUnits[unit]);
}

}  // namespace tamrix
