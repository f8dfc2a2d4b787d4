#include "ui/status_bar.h"

#include <algorithm>
#include <span>

#include "platform/cp866.h"
#include "platform/edit_line.h"

namespace tamrix {
namespace {

constexpr int kPatternLimit = 64;
constexpr int kFileNameLimit = 255;
constexpr uint8_t kCtrlAttr = 0x00;

// width - n, or 0 for a bar narrower than that.
int Less(int width, int n) { return std::max(0, width - n); }

// The keys that answer a question, each with its reply (None: the
// question is left unanswered). Every other key is ignored.
enum class Reply : uint8_t { None, Yes, No };
struct ReplyKey {
  PcKey key;
  Reply reply;
};

// Reads keys until one of replies; its reply.
Reply ReadReply(Keyboard& keyboard, std::span<const ReplyKey> replies) {
  for (;;) {
    const PcKey key = keyboard.ReadPcKey();
    const auto found = std::ranges::find(replies, key, &ReplyKey::key);
    if (found != replies.end()) return found->reply;
  }
}

}  // namespace

StatusBar::StatusBar(Console& host, int left, int top, int right, int bottom, uint8_t barAttr)
    : TextWindow(host, left, top, right, bottom, barAttr) {
  const ActiveWindow active(*this);
  WriteCharsInside("F1-Help", 1, width - 7);
}

void StatusBar::ShowPosition(std::string_view caption, uint32_t position, uint32_t count) {
  std::string text(caption);
  if (position != 0) {
    const auto left = count - position;
    text += " - " + std::to_string(position) + " of " + std::to_string(count) + " (" +
            std::to_string(left) + " left)";
  }
  WriteText(text, 1, Less(width, 8));
}

std::string StatusBar::SaveRow() { return screen().ReadChars(width, 1, 1); }

void StatusBar::RestoreRow(const std::string& saved) { screen().WriteCells(saved, 1, 1, attr); }

bool StatusBar::Edit(std::string_view prompt, int maxLen, int fieldWidth, std::string& text,
                     bool digitsOnly) {
  bool escaped = false;
  screen().ShowCursor();
  EditLine(screen(), console.keyboard, prompt, rect.top, rect.left, maxLen, fieldWidth,
           {attr, attr, kCtrlAttr}, escaped, text, digitsOnly);
  screen().HideCursor();
  return escaped;
}

void StatusBar::PromptPattern(std::string& callerPattern, bool& escaped) {
  const ActiveWindow active(*this);
  const std::string saved = SaveRow();
  escaped = Edit("Search:", kPatternLimit, kPatternLimit + 1, pattern);
  if (escaped) {
    RestoreRow(saved);
  } else {
    callerPattern = FoldString(pattern);
  }
}

bool StatusBar::PromptFileName(std::string& fileName) {
  const ActiveWindow active(*this);
  const std::string saved = SaveRow();
  // The field keeps its width-15 characters and the cursor cell; a longer
  // name scrolls in it.
  const bool escaped = Edit("Write to file:", kFileNameLimit, Less(width, 14), fileName);
  RestoreRow(saved);
  return escaped;
}

bool StatusBar::PromptNumber(std::string_view prompt, int maxDigits, std::string& text) {
  return PromptLine(prompt, maxDigits, true, text);
}

bool StatusBar::PromptText(std::string_view prompt, int maxLength, std::string& text) {
  return PromptLine(prompt, maxLength, false, text);
}

bool StatusBar::PromptLine(std::string_view prompt, int maxLength, bool digitsOnly,
                           std::string& text) {
  const ActiveWindow active(*this);
  const std::string saved = SaveRow();
  const bool escaped = Edit(prompt, maxLength, maxLength + 1, text, digitsOnly);
  RestoreRow(saved);
  return escaped;
}

bool StatusBar::Ask(std::string_view question, uint8_t yesKey, uint8_t noKey, bool& answer) {
  const ActiveWindow active(*this);
  const std::string saved = SaveRow();
  WriteText(question, 1, Less(width, 8));
  const ReplyKey replies[] = {
      {pc::kEsc, Reply::None}, {pc::kCtrlC, Reply::None}, {pc::kEnter, Reply::Yes},
      {yesKey, Reply::Yes},    {noKey, Reply::No},
  };
  const Reply reply = ReadReply(console.keyboard, replies);
  if (reply != Reply::None) answer = reply == Reply::Yes;
  RestoreRow(saved);
  return reply != Reply::None;
}

}  // namespace tamrix
