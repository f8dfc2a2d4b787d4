// The box that names a long pass, turns a spinner and lets Esc abort it.
#pragma once

#include <cstdint>
#include <string_view>

#include "ui/framed_box.h"

namespace tamrix {

class ProgressBox : public FramedBox {
 public:
  // caption + "..." on row 3 from column 4 of a box caption length + 12
  // wide and 5 high.
  ProgressBox(Console& console, std::string_view caption, uint8_t attr);

  // Counts; on every eighth call reads one waiting key and turns the
  // spinner. Returns true from the call that read an Esc on (that call
  // does not turn the spinner, and later ones do nothing).
  bool Poll();
  bool Aborted() const { return aborted_; }

  uint8_t spinnerColumn;
  uint8_t spinnerIndex = 1;
  uint16_t pollCount = 0;

 private:
  bool aborted_ = false;
};

}  // namespace tamrix
