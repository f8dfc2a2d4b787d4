// The one-line editor of the status-bar prompts.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/keyboard.h"
#include "platform/screen.h"

namespace tamrix {

struct EditLineStyle {
  uint8_t promptAttr;
  uint8_t textAttr;
  uint8_t ctrlAttr;  // control characters (below 0x20) in the text
};

// Where a prompt stands: its absolute row and column and the cells its
// field takes.
struct EditPlace {
  int row;
  int col;
  int fieldWidth;
};
// Called when pc::kResize is read: lays the screen out again and gives
// where the prompt stands now, or returns false to end the editing as Esc
// does.
using EditRelayout = std::function<bool(EditPlace& place)>;

// Shows prompt at the absolute (row, col) and the field right after it with
// text as its initial value and the cursor behind it. A printable key typed
// first replaces the whole text; Left, Right, Home, End, Backspace and
// Delete edit, other extended keys are ignored, and every other character
// (control characters too, but Ctrl-C) is inserted at the cursor; the text never exceeds
// maxLen characters (at most 255; a longer initial text is cut). The field
// takes fieldWidth cells (the cursor cell behind the text included), as far
// as the screen's right edge; a text that does not fit scrolls so that the
// cursor stays in view, and Home and End reach its two ends. Enter ends with
// escaped false and the text trimmed of leading and trailing blanks; Esc
// and Ctrl-C end with escaped true and text as it was. The cursor is left as found.
// With digitsOnly, a character other than a decimal digit is ignored. With
// relayout, a change of the screen's size shows the prompt again where it
// says, the text, the cursor and the scroll of the field kept.
void EditLine(Screen& screen, Keyboard& keyboard, std::string_view prompt, int row, int col,
              int maxLen, int fieldWidth, const EditLineStyle& style, bool& escaped,
              std::string& text, bool digitsOnly = false, const EditRelayout& relayout = {});

}  // namespace tamrix
