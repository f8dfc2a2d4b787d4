// The PC keyboard: a key is a character 1-255, or an extended key that
// ReadKey reports as 0 followed, at the next call, by its PC scan code.
#pragma once

#include <cstdint>

namespace tamrix {

// A key as the keyboard delivers it: a character in the low byte, or a PC
// scan code times 256 (low byte 0) for an extended key. Not case-folded.
using PcKey = uint16_t;

namespace pc {
inline constexpr PcKey kEnter = 13, kEsc = 27, kTab = 9, kBackspace = 8, kSpace = 32;
inline constexpr PcKey kCtrlC = 3;
inline constexpr PcKey kF1 = 0x3B00, kF6 = 0x4000, kF7 = 0x4100, kShiftTab = 0x0F00;
inline constexpr PcKey kF3 = 0x3D00, kShiftF3 = 0x5600;
inline constexpr PcKey kHome = 0x4700, kUp = 0x4800, kPgUp = 0x4900, kLeft = 0x4B00;
inline constexpr PcKey kRight = 0x4D00, kEnd = 0x4F00, kDown = 0x5000, kPgDn = 0x5100;
inline constexpr PcKey kDelete = 0x5300, kCtrlLeft = 0x7300, kCtrlRight = 0x7400;
inline constexpr PcKey kCtrlEnd = 0x7500, kCtrlHome = 0x7700, kAltX = 0x2D00;
inline constexpr PcKey kCtrlPgDn = 0x7600, kCtrlPgUp = 0x8400;
inline constexpr PcKey kAltF = 0x2100, kAltT = 0x1400, kAltJ = 0x2400;
// Not PC keys: the terminal changed its size (see Keyboard::TakeResize);
// the mouse wheel turned a notch up or down; the left mouse button was
// pressed (see Keyboard::ClickRow).
inline constexpr PcKey kResize = 0xFF00, kWheelUp = 0xFE00, kWheelDown = 0xFD00, kClick = 0xFC00;
}  // namespace pc

class Keyboard {
 public:
  virtual ~Keyboard() = default;

  // Blocks; a character 1-255, or 0 for an extended key, whose scan code the
  // next call returns.
  uint8_t ReadKey();
  // Blocks; the next key whole: both halves of an extended key, as one PcKey.
  PcKey ReadPcKey();
  // True when a key is waiting; reads nothing.
  bool KeyWaiting();
  // Blocks until a key is pressed and removes it completely.
  void WaitKey();
  // Shows what was drawn at once, for a frame that cannot wait for the
  // next key read. Keyboards without a terminal have nothing to show.
  virtual void Present() {}

  // While enabled, a change of the terminal's size is delivered once as the
  // key pc::kResize; while disabled it stays pending and wakes no read.
  // Keyboards without a terminal ignore this.
  virtual void SetResizeKeyEnabled(bool /*enabled*/) {}
  // When the size changed since the last call, gives the new size and
  // returns true (a resize key not yet delivered is then dropped).
  virtual bool TakeResize(int& /*columns*/, int& /*rows*/) { return false; }

  // While enabled, the mouse arrives as the keys pc::kWheelUp,
  // pc::kWheelDown and pc::kClick; while disabled it is ignored.
  virtual void SetMouseKeysEnabled(bool /*enabled*/) {}
  // The screen cell (1-based) of the last pc::kClick read; 0 before any.
  int ClickRow() const { return clickRow_; }
  int ClickColumn() const { return clickColumn_; }

 protected:
  // Blocks until the next key.
  virtual PcKey NextKey() = 0;
  // True when NextKey would not block.
  virtual bool KeyAvailable() = 0;
  // Implementations record the cell of a click before they deliver it.
  void SetClickCell(int row, int column) {
    clickRow_ = row;
    clickColumn_ = column;
  }

 private:
  uint8_t pendingScan_ = 0;  // scan code still owed after a 0 was returned
  int clickRow_ = 0;
  int clickColumn_ = 0;
};

}  // namespace tamrix
