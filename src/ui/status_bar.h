// The one-row bar at the bottom: the position text, "F1-Help" and the
// prompts, questions and notices of the program. A change of the
// terminal's size while one of them is open lays the screen out again and
// shows it again on the bar's new row, with what was typed.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "ui/text_window.h"

namespace tamrix {

class StatusBar : public TextWindow {
 public:
  // Writes "F1-Help" at column width-7, characters only.
  StatusBar(Console& console, int left, int top, int right, int bottom, uint8_t attr);

  // Moves the bar and writes "F1-Help" again.
  void Place(const ScreenRect& where) override;

  // caption, and when position is not 0, " - P of C (C-P left)" (unsigned
  // 16-bit, the difference modulo 65536), in a field of width-8 columns.
  void ShowPosition(std::string_view caption, uint32_t position, uint32_t count);

  // "Search:" prompt editing the bar's own pattern (at most 64 characters).
  // On Enter the caller's pattern gets the text upper-cased and the bar
  // keeps showing the prompt; on Esc the row is restored and nothing changes.
  void PromptPattern(std::string& callerPattern, bool& escaped);

  // "Write to file:" prompt editing fileName in place (at most 255
  // characters, scrolling in a field of width-15 characters and the
  // cursor cell); the row is always restored. Returns escaped.
  bool PromptFileName(std::string& fileName);

  // prompt, editing text in place: digits only, at most maxDigits of them.
  // The row is always restored. Returns escaped.
  bool PromptNumber(std::string_view prompt, int maxDigits, std::string& text);
  // prompt, editing text in place: at most maxLength characters. The row is
  // always restored. Returns escaped.
  bool PromptText(std::string_view prompt, int maxLength, std::string& text);

  // Shows the question and reads keys: Esc or Ctrl-C gives false (answer
  // untouched);
  // Enter or yesKey gives answer true, noKey answer false, both returning
  // true. Extended keys and any other character are ignored. The row is
  // restored afterwards.
  bool Ask(std::string_view question, uint8_t yesKey, uint8_t noKey, bool& answer);
  // Shows notice in the position field and waits for a key.
  void ShowNotice(std::string_view notice);

  std::string pattern;  // the search pattern as the user last typed it

 private:
  void ShowHelpHint();
  // text in the position field (width-8 columns).
  void ShowText(std::string_view text);
  // prompt with text in a field of maxLength characters and the cursor
  // cell; the row restored afterwards. Returns escaped.
  bool PromptLine(std::string_view prompt, int maxLength, bool digitsOnly, std::string& text);
  // The characters of the bar's row; put back in the bar's attribute.
  std::string SaveRow();
  void RestoreRow(const std::string& saved);
  // Runs the line editor on the bar's row with the cursor shown, its field
  // fieldWidth() cells wide; returns escaped. saved gets the row as it was
  // before the prompt, taken again when the screen is laid out anew.
  bool Edit(std::string_view prompt, int maxLen, const std::function<int()>& fieldWidth,
            std::string& text, std::string& saved, bool digitsOnly = false);
};

}  // namespace tamrix
