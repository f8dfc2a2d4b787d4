/*
 * Turns a stream of terminal bytes into a grid of cells that a test can compare. Feed splits the
 * stream: characters go to Print, line feeds to LineFeed and bracketed sequences to Control, which
 * hands attributes on to Sgr. They share one cursor, one pen, one scroll region and one
 * pending-wrap flag, so the order of the bytes decides the result. Anything not understood stops
 * Feed with a message in error_, and what was applied before it stays.
 */
#include "platform/vt_emulator.h"

#include <algorithm>
#include <charconv>

namespace tamrix::testing {
namespace {

// A field that is empty or no number leaves its value at 0, and there is always at least one
// element, so callers may read the first without a check: "5;" gives 5 and 0.
std::vector<int> Numbers(std::string_view parameters) {
  std::vector<int> numbers;
  while (true) {
    const size_t end = std::min(parameters.find(';'), parameters.size());
    int value = 0;
    std::from_chars(parameters.data(), parameters.data() + end, value);
    numbers.push_back(value);
    if (end == parameters.size()) return numbers;
    parameters.remove_prefix(end + 1);
  }
}

// Zero counts as left out, so "" and "0" both give the fallback.
int First(std::string_view parameters, int fallback) {
  const int value = Numbers(parameters)[0];
  return value == 0 ? fallback : value;
}

}  // namespace

TerminalStrings AnsiStrings() {
  TerminalStrings s;
  s.cup = TerminfoString("\033[%i%p1%d;%p2%dH");
  s.clear = "\033[H\033[2J";
  s.hpa = TerminfoString("\033[%i%p1%dG");
  s.vpa = TerminfoString("\033[%i%p1%dd");
  s.cuf = TerminfoString("\033[%p1%dC");
  s.cr = "\r";
  s.cud1 = "\n";
  s.csr = TerminfoString("\033[%i%p1%d;%p2%dr");
  s.ind = "\n";
  s.indn = TerminfoString("\033[%p1%dS");
  s.ri = "\033M";
  s.rin = TerminfoString("\033[%p1%dT");
  // The shift-in byte is needed besides the attribute reset, since Sgr keeps line drawing on when
  // it resets the pen.
  s.sgr0 = "\033[m\017";
  s.bold = "\033[1m";
  s.blink = "\033[5m";
  s.reverse = "\033[7m";
  s.setaf = TerminfoString(
      "\033[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m");
  s.setab = TerminfoString(
      "\033[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m");
  s.smacs = "\016";
  s.rmacs = "\017";
  s.civis = "\033[?25l";
  s.cnorm = "\033[?25h";
  s.smam = "\033[?7h";
  s.rmam = "\033[?7l";
  s.autoMargin = true;
  s.newlineGlitch = true;
  s.moveInStandout = true;
  return s;
}

VtEmulator::VtEmulator(int columns, int rows)
    : columns_(columns), rows_(rows), cells_(static_cast<size_t>(columns * rows)), bottom_(rows) {}

// Rows and columns count from 1 and cells lie row by row: with 80 columns, row 2 column 1 is index
// 80. There is no range check here.
VtCell& VtEmulator::Cell(int row, int column) {
  return cells_[static_cast<size_t>((row - 1) * columns_ + column - 1)];
}

const VtCell& VtEmulator::At(int row, int column) const {
  return cells_[static_cast<size_t>((row - 1) * columns_ + column - 1)];
}

// No partial sequence is kept between calls, so each must arrive whole within one call.
bool VtEmulator::Feed(std::string_view bytes) {
  size_t i = 0;
  while (i < bytes.size()) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte == '\033' && i + 1 < bytes.size() && bytes[i + 1] == '[') {
      // The sequence runs up to its final byte, 0x40 to 0x7E: for "3;4H" the parameters are "3;4"
      // and the final byte is H.
      size_t end = i + 2;
      while (end < bytes.size() && (bytes[end] < 0x40 || bytes[end] > 0x7E)) ++end;
      if (end == bytes.size()) return error_ = "cut control sequence", false;
      if (!Control(bytes.substr(i + 2, end - i - 2), bytes[end])) return false;
      i = end + 1;
    } else if (byte == '\033' && i + 1 < bytes.size() && bytes[i + 1] == 'M') {
      // At the top of the scroll region the text moves down instead of the cursor; elsewhere the
      // cursor goes up and stops at row 1.
      if (row_ == top_) ScrollDown(top_, bottom_, 1);
      else if (row_ > 1) --row_;
      wrapPending_ = false;
      i += 2;
    } else if (byte == '\r') {
      column_ = 1;
      wrapPending_ = false;
      ++i;
    } else if (byte == '\n') {
      LineFeed();
      ++i;
    } else if (byte == 0x0E || byte == 0x0F) {
      pen_.lineDrawing = byte == 0x0E;
      ++i;
    } else if (byte >= 0x20 && byte != 0x7F) {
      // The lead byte alone gives the length, so 0xE2 takes three bytes as one glyph for one cell.
      size_t length = byte < 0x80 ? 1 : byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
      if (byte >= 0x80 && byte < 0xC0) return error_ = "a stray UTF-8 byte", false;
      Print(std::string(bytes.substr(i, length)));
      i += length;
    } else {
      return error_ = "control byte " + std::to_string(byte), false;
    }
  }
  return true;
}

// A character in the last column leaves the cursor there with a wrap pending. With 80 columns the
// 80th character does not scroll; the 81st first moves to column 1 of the next line. With
// automatic margins off, it overwrites column 80.
void VtEmulator::Print(std::string glyph) {
  if (wrapPending_ && autoMargin_) {
    column_ = 1;
    LineFeed();
  }
  wrapPending_ = false;
  VtCell& cell = Cell(row_, column_);
  // The pen supplies colours and attributes, so it must be copied before the glyph is set.
  cell = pen_;
  cell.glyph = std::move(glyph);
  if (column_ < columns_) {
    ++column_;
  } else {
    wrapPending_ = true;
  }
}

// Only the bottom row of the region scrolls. A cursor below the region moves down and stops at the
// last row, and the column never changes.
void VtEmulator::LineFeed() {
  wrapPending_ = false;
  if (row_ == bottom_) {
    ScrollUp(top_, bottom_, 1);
  } else if (row_ < rows_) {
    ++row_;
  }
}

void VtEmulator::ScrollUp(int top, int bottom, int count) {
  for (int n = 0; n < count; ++n) {
    // Scrolling a smaller region loses no line of the screen as a whole, so it is not counted.
    if (top == 1 && bottom == rows_) ++linesLost_;
    // Copying starts at the top so that each row is read before it is overwritten.
    for (int row = top; row < bottom; ++row) {
      for (int column = 1; column <= columns_; ++column) Cell(row, column) = Cell(row + 1, column);
    }
    for (int column = 1; column <= columns_; ++column) Cell(bottom, column) = VtCell{};
  }
}

void VtEmulator::ScrollDown(int top, int bottom, int count) {
  for (int n = 0; n < count; ++n) {
    // Copying starts at the bottom here, or the top row would be repeated all the way down.
    for (int row = bottom; row > top; --row) {
      for (int column = 1; column <= columns_; ++column) Cell(row, column) = Cell(row - 1, column);
    }
    for (int column = 1; column <= columns_; ++column) Cell(top, column) = VtCell{};
  }
}

bool VtEmulator::Control(std::string_view parameters, char final) {
  // Only a change of attributes keeps a pending wrap, so a colour set after the last column does
  // not stop the next character from wrapping.
  wrapPending_ = wrapPending_ && final == 'm';
  if (!parameters.empty() && parameters[0] == '?') {
    const int mode = First(parameters.substr(1), 0);
    const bool on = final == 'h';
    if (mode == 25) cursorVisible_ = on;
    if (mode == 7) autoMargin_ = on;
    return mode == 25 || mode == 7 ? true : (error_ = "mode " + std::to_string(mode), false);
  }
  switch (final) {
    case 'H': {
      const std::vector<int> n = Numbers(parameters);
      row_ = std::clamp(n[0] == 0 ? 1 : n[0], 1, rows_);
      column_ = std::clamp(n.size() > 1 && n[1] != 0 ? n[1] : 1, 1, columns_);
      return true;
    }
    case 'G':
      column_ = std::clamp(First(parameters, 1), 1, columns_);
      return true;
    case 'd':
      row_ = std::clamp(First(parameters, 1), 1, rows_);
      return true;
    case 'C':
      column_ = std::min(column_ + First(parameters, 1), columns_);
      return true;
    case 'r': {
      const std::vector<int> n = Numbers(parameters);
      top_ = n[0] == 0 ? 1 : n[0];
      bottom_ = n.size() > 1 && n[1] != 0 ? n[1] : rows_;
      // Setting the region also sends the cursor home, so a position set earlier is lost.
      row_ = column_ = 1;
      return true;
    }
    case 'S':
      ScrollUp(top_, bottom_, First(parameters, 1));
      return true;
    case 'T':
      ScrollDown(top_, bottom_, First(parameters, 1));
      return true;
    case 'J':
      if (First(parameters, 0) != 2) return error_ = "J without 2", false;
      // The cursor stays where it is, which is why the clear string homes it first.
      std::fill(cells_.begin(), cells_.end(), VtCell{});
      return true;
    case 'm':
      return Sgr(parameters);
    default:
      return error_ = std::string("control sequence ") + final, false;
  }
}

// Numbers are applied from left to right, so a 0 undoes those before it. An unknown one ends the
// call, but the pen keeps what was already set.
bool VtEmulator::Sgr(std::string_view parameters) {
  const std::vector<int> numbers = Numbers(parameters);
  for (size_t i = 0; i < numbers.size(); ++i) {
    const int n = numbers[i];
    if (n == 0) {
      const bool lineDrawing = pen_.lineDrawing;  // a character set is no attribute
      pen_ = VtCell{};
      pen_.lineDrawing = lineDrawing;
    } else if (n == 1) {
      pen_.bold = true;
    } else if (n == 5) {
      pen_.blink = true;
    } else if (n == 7) {
      pen_.reverse = true;
    } else if (n >= 30 && n <= 37) {
      pen_.foreground = n - 30;
    } else if (n >= 40 && n <= 47) {
      pen_.background = n - 40;
    } else if (n >= 90 && n <= 97) {
      // The bright colours follow the first eight: 94 gives 94 - 90 + 8 = 12.
      pen_.foreground = n - 90 + 8;
    } else if (n >= 100 && n <= 107) {
      pen_.background = n - 100 + 8;
    } else {
      return error_ = "SGR " + std::to_string(n), false;
    }
  }
  return true;
}

}  // namespace tamrix::testing
