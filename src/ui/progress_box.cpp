/*
 * Draws a small framed box for a running pass, which keeps it up to date by polling. Both poll
 * entry points share one routine but count separately. On each eighth call it reads a key, takes a
 * change of size, refreshes the amount and turns the spinner, in that order. Once aborted_ is set
 * it stays set, so a pass may go on polling while it unwinds.
 */
#include "ui/progress_box.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/byte_amount.h"
#include "ui/relayout.h"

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
      line_(caption_ + "..."),
      amount_(std::move(amount)) {
  ShowLine();
}

void ProgressBox::ShowLine() {
  const ActiveWindow active(*this);
  screen().WriteChars(line_, 3, 4);
}

void ProgressBox::ShowAmount(uint64_t bytes) {
  // A zero keeps the box narrow until there is something to show; once widened, the box shows
  // zeros too.
  if (bytes == 0 && !widened_) return;
  if (!widened_) {
    Widen(static_cast<int>(caption_.size()) + 12 + kAmountRoom);
    spinnerColumn += kAmountRoom;
    widened_ = true;
  }
  line_ = caption_ + "... " + FormatByteAmount(bytes);
  // Padding to the full field lets a shorter figure wipe a longer one: a caption of 7 gives 7 + 3
  // + 8 = 18 characters.
  line_.resize(caption_.size() + 3 + kAmountRoom, ' ');
  ShowLine();
}

bool ProgressBox::Poll() { return PollCounting(pollCount); }

bool ProgressBox::PollCounting(uint16_t& count) {
  if (aborted_) return true;
  if (++count != kPollsPerCheck) return false;
  Keyboard& keyboard = console.keyboard;
  // A change of size comes as a key too, so that it is seen while other
  // keys wait.
  keyboard.SetResizeKeyEnabled(true);
  // At most one key is read per check, and one that is not Esc is used up.
  const bool esc = keyboard.KeyWaiting() && keyboard.ReadKey() == pc::kEsc;
  keyboard.SetResizeKeyEnabled(false);
  if (esc || console.quitAsked) {
    aborted_ = true;
    return true;
  }
  if (ResizeUnderPass(console)) {
    Recentre();
    ShowLine();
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
