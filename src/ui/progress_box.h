// The box that names a long pass, turns a spinner and lets Esc abort it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "ui/framed_box.h"

namespace tamrix {

class ProgressBox : public FramedBox {
 public:
  // How many bytes the pass has made so far (a copy's size); 0 for none yet.
  using AmountSource = std::function<uint64_t()>;

  // caption + "..." on row 3 from column 4 of a box caption length + 12
  // wide and 5 high. With amount, the box shows what it says once it is
  // more than 0, after the dots ("Loading... 1.6 GB"), widened by
  // kAmountRoom columns for it.
  ProgressBox(Console& console, std::string_view caption, uint8_t attr, AmountSource amount = {});

  // Counts; on every eighth call reads one waiting key, shows the amount
  // and turns the spinner. Returns true from the call that read an Esc on
  // (that call does not turn the spinner, and later ones do nothing), or
  // once the user asked to end the run. A change of the terminal's size
  // read there re-sizes the screen and centres the box on it again; the
  // screen under it is laid out when the pass is over.
  bool Poll();
  // The same for a pass's reads within one long message, on a count of
  // its own, so that they do not bring the per-message check forward.
  bool PollBytes() { return PollCounting(bytePollCount_); }
  bool Aborted() const { return aborted_; }

  static constexpr int kAmountRoom = 8;  // a blank and seven characters

  int spinnerColumn;
  uint8_t spinnerIndex = 1;
  uint16_t pollCount = 0;

 private:
  // Poll on the given count.
  bool PollCounting(uint16_t& count);
  // Writes the amount after the dots, widening the box the first time.
  void ShowAmount(uint64_t bytes);
  void ShowLine();

  std::string caption_;
  std::string line_;  // what row 3 shows from column 4: the caption, dots, amount
  AmountSource amount_;
  uint16_t bytePollCount_ = 0;
  bool widened_ = false;
  bool aborted_ = false;
};

}  // namespace tamrix
