// A keyboard that plays back a fixed list of keys, for tests and the replay
// driver. When the list is used up it calls the exhaustion hook once and
// then answers Esc to every read, which closes every prompt and window and
// finally ends the browse loop.
#pragma once

#include <deque>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/keyboard.h"

namespace tamrix {

class ScriptedKeyboard : public Keyboard {
 public:
  ScriptedKeyboard() = default;
  explicit ScriptedKeyboard(std::vector<PcKey> keys);

  void Push(PcKey key) { keys_.push_back(key); }
  // Each byte of a CP866 string as a character key.
  void Type(std::string_view text);
  void OnExhausted(std::function<void()> hook) { onExhausted_ = std::move(hook); }
  bool Exhausted() const { return keys_.empty(); }
  size_t Remaining() const { return keys_.size(); }
  // Number of reads answered after the script ran out.
  size_t ReadsPastEnd() const { return readsPastEnd_; }

 protected:
  PcKey NextKey() override;
  bool KeyAvailable() override { return !keys_.empty(); }

 private:
  std::deque<PcKey> keys_;
  std::function<void()> onExhausted_;
  size_t readsPastEnd_ = 0;
};

}  // namespace tamrix
