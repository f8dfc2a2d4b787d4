// A keyboard that plays back a fixed list of keys, for tests and the replay
// driver. When the list is used up it calls the exhaustion hook once and
// then answers Esc and Alt-X in turn, which closes every prompt and window
// and finally ends the browse loop, whatever state it is in. Resizes behave as the terminal's: while
// resize keys are disabled a resize stays pending and the keys after it
// are delivered; once enabled, the pending resize comes first. So do mouse
// keys: while they are disabled they are dropped.
#pragma once

#include <deque>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/keyboard.h"

namespace tamrix {

class ScriptedKeyboard : public Keyboard {
 public:
  ScriptedKeyboard() = default;
  explicit ScriptedKeyboard(std::vector<PcKey> keys);

  void Push(PcKey key) { keys_.push_back(key); }
  // A change of the screen's size at this point of the script.
  void PushResize(int columns, int rows);
  // A press of the left mouse button on a screen cell (1-based).
  void PushClick(int row, int column);
  void SetMouseKeysEnabled(bool enabled) override { mouseKeysEnabled_ = enabled; }
  void SetResizeKeyEnabled(bool enabled) override { resizeKeyEnabled_ = enabled; }
  bool TakeResize(int& columns, int& rows) override;
  // Each byte of a CP866 string as a character key.
  void Type(std::string_view text);
  void OnExhausted(std::function<void()> hook) { onExhausted_ = std::move(hook); }
  bool Exhausted() const { return keys_.empty(); }
  size_t Remaining() const { return keys_.size(); }
  // Number of reads answered after the script ran out.
  size_t ReadsPastEnd() const { return readsPastEnd_; }

 protected:
  PcKey NextKey() override;
  bool KeyAvailable() override { return (resizeKeyEnabled_ && resizeKeyOwed_) || !keys_.empty(); }

 private:
  std::deque<PcKey> keys_;
  std::deque<std::pair<int, int>> sizes_;  // one per kResize in keys_
  std::deque<std::pair<int, int>> clicks_;  // row and column, one per kClick in keys_
  bool mouseKeysEnabled_ = false;
  std::pair<int, int> pendingSize_{0, 0};  // the last resize reached, not yet taken
  bool resizePending_ = false;
  bool resizeKeyOwed_ = false;  // reached but not yet delivered as pc::kResize
  bool resizeKeyEnabled_ = false;
  std::function<void()> onExhausted_;
  size_t readsPastEnd_ = 0;
};

}  // namespace tamrix
