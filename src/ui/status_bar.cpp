/*
 * Runs the program's one-row bar, which shows a position text and lends its row to prompts,
 * questions and notices. Prompts go through Edit, which saves the row before the line editor draws
 * on it; the callers decide whether to put it back. Ask and ShowNotice read through ReadModalKey
 * instead. A new layout moves the bar and redraws it, so the saved row is taken again each time,
 * otherwise old text would come back.
 */
#include "ui/status_bar.h"

#include <algorithm>
#include <span>

#include "platform/cp866.h"
#include "platform/edit_line.h"
#include "ui/relayout.h"

namespace tamrix {
namespace {

constexpr int kPatternLimit = 64;
constexpr int kFileNameLimit = 255;
constexpr uint8_t kCtrlAttr = 0x00;
constexpr std::string_view kHelpHint = "F1-Help";

// width - n, or 0 for a bar narrower than that.
int Less(int width, int n) { return std::max(0, width - n); }

// The keys that answer a question, each with its reply (None: the
// question is left unanswered). Every other key is ignored.
enum class Reply : uint8_t { None, Yes, No };
struct ReplyKey {
  PcKey key;
  Reply reply;
};

}  // namespace

StatusBar::StatusBar(Console& host, int left, int top, int right, int bottom, uint8_t barAttr)
    : TextWindow(host, left, top, right, bottom, barAttr) {
  ShowHelpHint();
}

void StatusBar::Place(const ScreenRect& where) {
  TextWindow::Place(where);
  ShowHelpHint();
}

void StatusBar::ShowHelpHint() {
  const ActiveWindow active(*this);
  // In a bar 80 wide the seven characters take columns 73 to 79, just after the position field,
  // which ends at 72.
  WriteCharsInside(kHelpHint, 1, width - static_cast<int>(kHelpHint.size()));
}

void StatusBar::ShowPosition(std::string_view caption, uint32_t position, uint32_t count) {
  std::string text(caption);
  if (position != 0) {
    const auto left = count - position;
    // Position 3 of 10 adds " - 3 of 10 (7 left)".
    text += " - " + std::to_string(position) + " of " + std::to_string(count) + " (" +
            std::to_string(left) + " left)";
  }
  ShowText(text);
}

std::string StatusBar::SaveRow() {
  const ActiveWindow active(*this);
  return screen().ReadChars(width, 1, 1);
}

// Only characters were saved, so the whole row comes back in attr, including cells the line editor
// drew in another attribute.
void StatusBar::RestoreRow(const std::string& saved) {
  const ActiveWindow active(*this);
  screen().WriteCells(saved, 1, 1, attr);
}

void StatusBar::ShowText(std::string_view text) { WriteText(text, 1, Less(width, 8)); }

bool StatusBar::Edit(std::string_view prompt, int maxLen, const std::function<int()>& fieldWidth,
                     std::string& text, std::string& saved, bool digitsOnly) {
  // An owed layout must be settled before the row is saved, as it would redraw the bar. When the
  // user has asked to end the run, the prompt counts as escaped without opening.
  if (!SettleLayout(console)) return true;
  saved = SaveRow();
  // Called by the line editor on a change of size. The bar may have moved and changed its width,
  // so the row is saved anew, and the editor gets the new place and a field width worked out
  // again.
  const EditRelayout relayout = [&](EditPlace& place) {
    if (!Relayout(console)) return false;
    saved = SaveRow();
    place = {rect.top, rect.left, fieldWidth()};
    return true;
  };
  bool escaped = false;
  Keyboard& keyboard = console.keyboard;
  screen().ShowCursor();
  keyboard.SetResizeKeyEnabled(true);
  EditLine(screen(), keyboard, prompt, rect.top, rect.left, maxLen, fieldWidth(),
           {attr, attr, kCtrlAttr}, escaped, text, digitsOnly, relayout);
  keyboard.SetResizeKeyEnabled(false);
  screen().HideCursor();
  return escaped;
}

void StatusBar::PromptPattern(std::string& callerPattern, bool& escaped) {
  const ActiveWindow active(*this);
  std::string saved;
  escaped = Edit("Search:", kPatternLimit, [] { return kPatternLimit + 1; }, pattern, saved);
  if (escaped) {
    RestoreRow(saved);
  } else {
    // The caller gets the folded text while pattern keeps it as typed, ready to be edited at the
    // next prompt.
    callerPattern = FoldString(pattern);
  }
}

bool StatusBar::PromptFileName(std::string& fileName) {
  const ActiveWindow active(*this);
  std::string saved;
  // The field keeps its width-15 characters and the cursor cell; a longer
  // name scrolls in it.
  const bool escaped = Edit("Write to file:", kFileNameLimit, [this] { return Less(width, 14); },
                            fileName, saved);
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
  std::string saved;
  const bool escaped =
      Edit(prompt, maxLength, [maxLength] { return maxLength + 1; }, text, saved, digitsOnly);
  RestoreRow(saved);
  return escaped;
}

bool StatusBar::Ask(std::string_view question, uint8_t yesKey, uint8_t noKey, bool& answer) {
  const ActiveWindow active(*this);
  std::string saved = SaveRow();
  // The first matching row wins, so Esc, Ctrl-C and Enter keep their meaning whatever yesKey and
  // noKey are, and yesKey goes before an equal noKey.
  const ReplyKey replies[] = {
      {pc::kEsc, Reply::None}, {pc::kCtrlC, Reply::None}, {pc::kEnter, Reply::Yes},
      {yesKey, Reply::Yes},    {noKey, Reply::No},
  };
  const auto showQuestion = [&] {
    saved = SaveRow();
    ShowText(question);
  };
  ShowText(question);
  const ReplyKey* found = std::end(replies);
  // ReadModalKey gives Esc once the user has asked to end the run, and the Esc row then ends this
  // loop with the question unanswered.
  while (found == std::end(replies)) {
    found = std::ranges::find(replies, ReadModalKey(console, showQuestion), &ReplyKey::key);
  }
  if (found->reply != Reply::None) answer = found->reply == Reply::Yes;
  RestoreRow(saved);
  return found->reply != Reply::None;
}

// The row is not restored: the notice stays until something else is written there.
void StatusBar::ShowNotice(std::string_view notice) {
  ShowText(notice);
  ReadModalKey(console, [&] { ShowText(notice); });
}

}  // namespace tamrix
