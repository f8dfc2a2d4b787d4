/*
 * Shows a caption and lets Poll, called repeatedly by a pass, share its turns between checking for
 * Esc and moving the spinner. Once Esc is read, aborted_ stays set.
 */
#include "ui/progress_box.h"

#include <algorithm>
#include <string>

namespace tamrix {
namespace {

constexpr std::string_view kSpinner = "|/-\\";
constexpr uint16_t kPollsPerCheck = 8;
constexpr size_t kCaptionLimit = 255 - 12;  // so that the box width fits a byte

}  // namespace

// For the 9 characters of "Searching" the box is 21 wide, the dots fill columns 13 to 15 and the
// spinner turns in column 18.
ProgressBox::ProgressBox(Console& host, std::string_view caption, uint8_t boxAttr)
    : FramedBox(host, static_cast<uint8_t>(std::min(caption.size(), kCaptionLimit) + 12), 5,
                boxAttr),
      spinnerColumn(static_cast<uint8_t>(std::min(caption.size(), kCaptionLimit) + 9)) {
  const ActiveWindow active(*this);
  screen().WriteChars(std::string(caption.substr(0, kCaptionLimit)) + "...", 3, 4);
}

bool ProgressBox::Poll() {
  if (aborted_) return true;
  if (++pollCount != kPollsPerCheck) return false;
  Keyboard& keyboard = console.keyboard;
  // A waiting key other than Esc is consumed and dropped here.
  if (keyboard.KeyWaiting() && keyboard.ReadKey() == pc::kEsc) {
    aborted_ = true;
    return true;
  }
  pollCount = 0;
  const size_t index = std::clamp<size_t>(spinnerIndex, 1, kSpinner.size()) - 1;
  const ActiveWindow active(*this);
  screen().WriteChars(kSpinner.substr(index, 1), 3, spinnerColumn);
  spinnerIndex = spinnerIndex >= kSpinner.size() ? 1 : spinnerIndex + 1;
  return false;
}

}  // namespace tamrix
