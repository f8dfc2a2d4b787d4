/*
 * Cuts one byte string into a viewer run: six head bytes choose the screen and settings, the next
 * stretch becomes the dump, and what is left becomes the keys.
 */
#include "robustness/viewer_input.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>

#include "robustness/viewer_check.h"
#include "robustness/viewer_keys.h"

namespace tamrix::robustness {

std::string CheckViewerInput(std::string_view input, const testing::TempDir& scratch) {
  constexpr size_t kHead = 6;
  // An input without a full head counts as passed.
  if (input.size() < kHead) return {};
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(input[i]); };
  static constexpr std::array<std::string_view, 8> kSeparators = {
      "\x0C\xC4", "", "-", "\x0C", "From", "a", "\xC4\xC4\xC4", "="};
  ViewerCase run;
  run.columns = 48 + byte(0) % 73;
  run.rows = 19 + byte(1) % 31;
  // One byte feeds three settings: 107 gives 107 % 8 = 3 header lines, 13 % 3 = 1 lead line and
  // separator 107 / 32 = 3.
  run.settings.headerLines = byte(2) % 8;
  run.settings.leadLines = byte(2) / 8 % 3;
  run.settings.separator = std::string(kSeparators[byte(2) / 32]);
  run.settings.fieldOffset = byte(3) % 4;
  run.settings.fieldColumn = byte(3) / 4 % 16;
  // The stated length is cut to the bytes present, so both substr calls below stay in range. A
  // length of 1000 in a 106-byte input gives a 100-byte dump and no keys.
  const size_t length = std::min<size_t>(byte(4) | size_t{byte(5)} << 8, input.size() - kHead);
  // Files saved by an earlier input would change the questions asked.
  std::error_code ignored;
  for (const auto& item : std::filesystem::directory_iterator(scratch.Path(), ignored)) {
    std::filesystem::remove_all(item.path(), ignored);
  }
  run.dumpPath = scratch.Write("fuzz.msg", input.substr(kHead, length));
  return CheckViewer(run, FuzzKeys(input.substr(kHead + length)));
}

}  // namespace tamrix::robustness
