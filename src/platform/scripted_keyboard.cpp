/*
 * Plays keys from one queue, while the sizes and click cells that belong to some of them wait in
 * queues of their own and are taken in step with it. NextKey turns a reached resize into a pending
 * size and an owed key; TakeResize collects the size and cancels the key if it is still owed.
 */
#include "platform/scripted_keyboard.h"

namespace tamrix {

ScriptedKeyboard::ScriptedKeyboard(std::vector<PcKey> keys) : keys_(keys.begin(), keys.end()) {}

void ScriptedKeyboard::Type(std::string_view text) {
  for (char c : text) keys_.push_back(static_cast<uint8_t>(c));
}

void ScriptedKeyboard::PushResize(int columns, int rows) {
  keys_.push_back(pc::kResize);
  sizes_.emplace_back(columns, rows);
}

void ScriptedKeyboard::PushClick(int row, int column) {
  keys_.push_back(pc::kClick);
  clicks_.emplace_back(row, column);
}

bool ScriptedKeyboard::TakeResize(int& columns, int& rows) {
  if (!resizePending_) return false;
  columns = pendingSize_.first;
  rows = pendingSize_.second;
  resizePending_ = false;
  resizeKeyOwed_ = false;
  return true;
}

PcKey ScriptedKeyboard::NextKey() {
  while (!keys_.empty() || (resizeKeyEnabled_ && resizeKeyOwed_)) {
    if (resizeKeyEnabled_ && resizeKeyOwed_) {
      resizeKeyOwed_ = false;
      return pc::kResize;
    }
    const PcKey key = keys_.front();
    keys_.pop_front();
    // The cell is taken even if the click is then dropped, or later clicks would get the wrong
    // cells.
    if (key == pc::kClick && !clicks_.empty()) {
      SetClickCell(clicks_.front().first, clicks_.front().second);
      clicks_.pop_front();
    }
    const bool mouse = key == pc::kClick || key == pc::kWheelUp || key == pc::kWheelDown;
    if (mouse && !mouseKeysEnabled_) continue;
    if (key != pc::kResize || sizes_.empty()) return key;
    // A resize reached before the last one was taken replaces its size. The loop then delivers the
    // owed key, or goes on to the next key while resize keys are disabled.
    pendingSize_ = sizes_.front();
    sizes_.pop_front();
    resizePending_ = true;
    resizeKeyOwed_ = true;
  }
  if (readsPastEnd_++ == 0 && onExhausted_) onExhausted_();
  // The count was raised just above, so the first read past the end sees 1 and gives Esc, the
  // second Alt-X.
  return readsPastEnd_ % 2 == 1 ? pc::kEsc : pc::kAltX;
}

}  // namespace tamrix
