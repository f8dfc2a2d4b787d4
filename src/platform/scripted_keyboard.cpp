#include "platform/scripted_keyboard.h"

namespace tamrix {

ScriptedKeyboard::ScriptedKeyboard(std::vector<PcKey> keys) : keys_(keys.begin(), keys.end()) {}

void ScriptedKeyboard::Type(std::string_view text) {
  for (char c : text) keys_.push_back(static_cast<uint8_t>(c));
}

PcKey ScriptedKeyboard::NextKey() {
  if (!keys_.empty()) {
    const PcKey key = keys_.front();
    keys_.pop_front();
    return key;
  }
  if (readsPastEnd_++ == 0 && onExhausted_) onExhausted_();
  return pc::kEsc;
}

}  // namespace tamrix
