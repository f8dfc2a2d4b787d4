/*
 * Converts CP866 text to CP1251 one byte at a time, so that a byte without a counterpart can be
 * kept without affecting its neighbours.
 */
#include "letters_in_cp1251.h"

#include <gtest/gtest.h>

#include "platform/text_converter.h"

namespace tamrix::fixtures {

std::string LettersInCp1251(std::string_view cp866) {
  TextConverter converter;
  EXPECT_TRUE(converter.Open("CP866", "CP1251"));
  std::string out;
  for (const char c : cp866) {
    const std::string converted = converter.ConvertWhole(std::string_view(&c, 1));
    // A replacement character already in the input is a real conversion, not a failed one.
    const bool lacking = converted == std::string(1, TextConverter::kReplacement) &&
                         c != TextConverter::kReplacement;
    out += lacking ? std::string(1, c) : converted;
  }
  return out;
}

}  // namespace tamrix::fixtures
