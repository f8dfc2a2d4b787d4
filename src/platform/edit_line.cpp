#include "platform/edit_line.h"

#include <algorithm>
#include <utility>

namespace tamrix {
namespace {

constexpr uint8_t kScanHome = 0x47, kScanLeft = 0x4B, kScanRight = 0x4D, kScanEnd = 0x4F;
constexpr uint8_t kScanDelete = 0x53;
constexpr uint8_t kBackspace = 8, kEnter = 13, kEsc = 27, kCtrlC = 3;
constexpr int kLengthLimit = 255;

// The text being edited and the part of it the field shows. The field has
// fieldWidth cells, as far as the screen reaches; a longer text scrolls so
// that the cursor stays in view.
class Editor {
 public:
  Editor(Screen& screen, int row, int fieldColumn, int maxLen, int fieldWidth,
         const EditLineStyle& style, std::string text)
      : screen_(screen),
        row_(row),
        column_(fieldColumn),
        maxLen_(maxLen),
        fieldWidth_(std::clamp(screen.Columns() - fieldColumn + 1, 0, std::max(fieldWidth, 0))),
        style_(style),
        text_(std::move(text)),
        cursor_(static_cast<int>(text_.size())) {}

  // Handles a character key other than Enter and Esc: Backspace deletes,
  // any other character is inserted (replacing the whole text when it is a
  // printable first key).
  void Character(uint8_t ch);
  // Handles the scan code of an extended key; unknown ones are ignored.
  void Extended(uint8_t scan);
  void Show();
  const std::string& Text() const { return text_; }

 private:
  void Insert(uint8_t ch);

  Screen& screen_;
  int row_;
  int column_;  // absolute column of the field's first cell
  int maxLen_;
  int fieldWidth_;  // cells of the field on the screen
  EditLineStyle style_;
  std::string text_;
  int cursor_;         // 0-based edit position, 0 to the text's length
  int scroll_ = 0;     // index of the first character shown
  bool fresh_ = true;  // no key has been handled yet
};

void Editor::Character(uint8_t ch) {
  if (ch == kBackspace) {
    if (cursor_ > 0) text_.erase(static_cast<size_t>(--cursor_), 1);
  } else {
    if (fresh_ && ch >= 0x20) {
      text_.clear();
      cursor_ = 0;
    }
    Insert(ch);
  }
  fresh_ = false;
}

void Editor::Insert(uint8_t ch) {
  if (static_cast<int>(text_.size()) >= maxLen_) return;
  text_.insert(static_cast<size_t>(cursor_++), 1, static_cast<char>(ch));
}

void Editor::Extended(uint8_t scan) {
  const int length = static_cast<int>(text_.size());
  switch (scan) {
    case kScanHome:
      cursor_ = 0;
      break;
    case kScanEnd:
      cursor_ = length;
      break;
    case kScanLeft:
      cursor_ = std::max(0, cursor_ - 1);
      break;
    case kScanRight:
      cursor_ = std::min(length, cursor_ + 1);
      break;
    case kScanDelete:
      if (cursor_ < length) text_.erase(static_cast<size_t>(cursor_), 1);
      break;
    default:
      return;  // other extended keys are ignored
  }
  fresh_ = false;
}

void Editor::Show() {
  if (fieldWidth_ > 0) {
    scroll_ = std::clamp(scroll_, cursor_ - fieldWidth_ + 1, cursor_);
    for (int i = 0; i < fieldWidth_; ++i) {
      const size_t index = static_cast<size_t>(scroll_ + i);
      const uint8_t ch = index < text_.size() ? static_cast<uint8_t>(text_[index]) : ' ';
      const uint8_t attr = ch < 0x20 ? style_.ctrlAttr : style_.textAttr;
      screen_.FillCells(1, ch, row_, column_ + i, attr);
    }
  }
  screen_.SetCursor(row_, column_ + cursor_ - scroll_);
}

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

void EditLine(Screen& screen, Keyboard& keyboard, std::string_view prompt, int row, int col,
              int maxLen, int fieldWidth, const EditLineStyle& style, bool& escaped,
              std::string& text) {
  const ScreenRect area = screen.GetWindow();
  const int cursorRow = screen.CursorRow();
  const int cursorCol = screen.CursorColumn();
  screen.SetWindow(
      {1, 1, static_cast<uint8_t>(screen.Columns()), static_cast<uint8_t>(screen.Rows())});
  screen.WriteCells(prompt, row, col, style.promptAttr);

  const int limit = std::clamp(maxLen, 0, kLengthLimit);
  Editor editor(screen, row, col + static_cast<int>(prompt.size()), limit, fieldWidth, style,
                text.substr(0, static_cast<size_t>(limit)));
  for (;;) {
    editor.Show();
    const uint8_t ch = keyboard.ReadKey();
    if (ch == 0) {
      editor.Extended(keyboard.ReadKey());
    } else if (ch == kEnter || ch == kEsc || ch == kCtrlC) {
      escaped = ch != kEnter;
      break;
    } else {
      editor.Character(ch);
    }
  }
  if (!escaped) text = Trimmed(editor.Text());
  screen.SetCursor(cursorRow, cursorCol);
  screen.SetWindow(area);
}

}  // namespace tamrix
