#include "ui/progress_box.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/byte_amount.h"

namespace tamrix {
namespace {

constexpr std::string_view kSpinner = "|/-\\";
constexpr uint16_t kPollsPerCheck = 8;
// A longer caption is cut.
constexpr size_t kCaptionLimit = 255 - 12 - ProgressBox::kAmountRoom;

}  // namespace

ProgressBox::ProgressBox(Console& host, std::string_view caption, uint8_t boxAttr,
                         AmountSource amount)
    : FramedBox(host, static_cast<int>(std::min(caption.size(), kCaptionLimit) + 12), 5,
                boxAttr),
      spinnerColumn(static_cast<int>(std::min(caption.size(), kCaptionLimit) + 9)),
      caption_(caption.substr(0, kCaptionLimit)),
      amount_(std::move(amount)) {
  const ActiveWindow active(*this);
  screen().WriteChars(caption_ + "...", 3, 4);
}

void ProgressBox::ShowAmount(uint64_t bytes) {
  if (bytes == 0 && !widened_) return;
  if (!widened_) {
    Widen(static_cast<int>(caption_.size()) + 12 + kAmountRoom);
    spinnerColumn += kAmountRoom;
    widened_ = true;
  }
  std::string text = caption_ + "... " + FormatByteAmount(bytes);
  text.resize(caption_.size() + 3 + kAmountRoom, ' ');
  const ActiveWindow active(*this);
  screen().WriteChars(text, 3, 4);
}

bool ProgressBox::Poll() { return PollCounting(pollCount); }

bool ProgressBox::PollCounting(uint16_t& count) {
  if (aborted_) return true;
  if (++count != kPollsPerCheck) return false;
  Keyboard& keyboard = console.keyboard;
  if (keyboard.KeyWaiting() && keyboard.ReadKey() == pc::kEsc) {
    aborted_ = true;
    return true;
  }
  count = 0;
  if (amount_) ShowAmount(amount_());
  const size_t index = std::clamp<size_t>(spinnerIndex, 1, kSpinner.size()) - 1;
  const ActiveWindow active(*this);
  screen().WriteChars(kSpinner.substr(index, 1), 3, spinnerColumn);
  spinnerIndex = spinnerIndex >= kSpinner.size() ? 1 : spinnerIndex + 1;
  return false;
}

}  // namespace tamrix
