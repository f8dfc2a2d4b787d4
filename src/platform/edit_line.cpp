#include "platform/edit_line.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace tamrix {
namespace {

constexpr int kLengthLimit = 255;

// The text being edited and the part of it the field shows. The field has
// fieldWidth cells, as far as the screen reaches; a longer text scrolls so
// that the cursor stays in view.
class Editor {
 public:
  Editor(Screen& screen, int row, int fieldColumn, int maxLen, int fieldWidth,
         const EditLineStyle& style, std::string text)
      : screen_(screen),
        maxLen_(maxLen),
        style_(style),
        text_(std::move(text)),
        cursor_(static_cast<int>(text_.size())) {
    Place(row, fieldColumn, fieldWidth);
  }

  // The field's first cell and its width, cut at the screen's right edge.
  void Place(int row, int fieldColumn, int fieldWidth) {
    row_ = row;
    column_ = fieldColumn;
    fieldWidth_ = std::clamp(screen_.Columns() - fieldColumn + 1, 0, std::max(fieldWidth, 0));
  }

  // Inserts a typed character at the cursor; a printable first key
  // replaces the whole text.
  void Type(uint8_t ch);
  // Carries out one of the editing moves below.
  void Apply(void (Editor::*edit)());
  void DeleteBefore();  // the character before the cursor
  void DeleteAt();      // the character at the cursor
  void ToStart();
  void ToEnd();
  void Left();
  void Right();

  void Show();
  const std::string& Text() const { return text_; }

 private:
  int Length() const { return static_cast<int>(text_.size()); }

  Screen& screen_;
  int row_ = 1;
  int column_ = 1;  // absolute column of the field's first cell
  int maxLen_;
  int fieldWidth_ = 0;  // cells of the field on the screen
  EditLineStyle style_;
  std::string text_;
  int cursor_;         // 0-based edit position, 0 to the text's length
  int scroll_ = 0;     // index of the first character shown
  bool fresh_ = true;  // no key has been handled yet
};

void Editor::Type(uint8_t ch) {
  if (fresh_ && ch >= 0x20) {
    text_.clear();
    cursor_ = 0;
  }
  fresh_ = false;
  if (Length() >= maxLen_) return;
  text_.insert(static_cast<size_t>(cursor_++), 1, static_cast<char>(ch));
}

void Editor::Apply(void (Editor::*edit)()) {
  (this->*edit)();
  fresh_ = false;
}

void Editor::DeleteBefore() {
  if (cursor_ > 0) text_.erase(static_cast<size_t>(--cursor_), 1);
}

void Editor::DeleteAt() {
  if (cursor_ < Length()) text_.erase(static_cast<size_t>(cursor_), 1);
}

void Editor::ToStart() { cursor_ = 0; }

void Editor::ToEnd() { cursor_ = Length(); }

void Editor::Left() { cursor_ = std::max(0, cursor_ - 1); }

void Editor::Right() { cursor_ = std::min(Length(), cursor_ + 1); }

// The keys of the editor, each with its edit, or with how it ends the
// editing. Every other character is typed; every other extended key is
// ignored.
struct EditKey {
  enum class Ends : uint8_t { No, Accepted, Escaped };
  PcKey key;
  void (Editor::*edit)();  // nullptr for a key that ends
  Ends ends;
};

constexpr EditKey kEditKeys[] = {
    {pc::kEnter, nullptr, EditKey::Ends::Accepted},
    {pc::kEsc, nullptr, EditKey::Ends::Escaped},
    {pc::kCtrlC, nullptr, EditKey::Ends::Escaped},
    {pc::kBackspace, &Editor::DeleteBefore, EditKey::Ends::No},
    {pc::kDelete, &Editor::DeleteAt, EditKey::Ends::No},
    {pc::kHome, &Editor::ToStart, EditKey::Ends::No},
    {pc::kEnd, &Editor::ToEnd, EditKey::Ends::No},
    {pc::kLeft, &Editor::Left, EditKey::Ends::No},
    {pc::kRight, &Editor::Right, EditKey::Ends::No},
};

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

// The prompt in its place, on the whole screen as the output area.
void ShowPrompt(Screen& screen, std::string_view prompt, const EditPlace& place,
                const EditLineStyle& style) {
  screen.SetWindow({1, 1, screen.Columns(), screen.Rows()});
  screen.WriteCells(prompt, place.row, place.col, style.promptAttr);
}

}  // namespace

void EditLine(Screen& screen, Keyboard& keyboard, std::string_view prompt, int row, int col,
              int maxLen, int fieldWidth, const EditLineStyle& style, bool& escaped,
              std::string& text, bool digitsOnly, const EditRelayout& relayout) {
  const ScreenRect area = screen.GetWindow();
  const int cursorRow = screen.CursorRow();
  const int cursorCol = screen.CursorColumn();
  EditPlace place{row, col, fieldWidth};
  ShowPrompt(screen, prompt, place, style);

  const int limit = std::clamp(maxLen, 0, kLengthLimit);
  const int promptLength = static_cast<int>(prompt.size());
  Editor editor(screen, row, col + promptLength, limit, fieldWidth, style,
                text.substr(0, static_cast<size_t>(limit)));
  for (;;) {
    editor.Show();
    const PcKey key = keyboard.ReadPcKey();
    if (key == pc::kResize && relayout) {
      if (!relayout(place)) {
        escaped = true;
        break;
      }
      ShowPrompt(screen, prompt, place, style);
      editor.Place(place.row, place.col + promptLength, place.fieldWidth);
      continue;
    }
    const auto* bound = std::ranges::find(kEditKeys, key, &EditKey::key);
    if (bound == std::end(kEditKeys)) {
      const auto ch = static_cast<uint8_t>(key & 0xFF);
      if (ch != 0 && (!digitsOnly || (ch >= '0' && ch <= '9'))) editor.Type(ch);
    } else if (bound->ends == EditKey::Ends::No) {
      editor.Apply(bound->edit);
    } else {
      escaped = bound->ends == EditKey::Ends::Escaped;
      break;
    }
  }
  if (!escaped) text = Trimmed(editor.Text());
  screen.SetCursor(cursorRow, cursorCol);
  screen.SetWindow(area);
}

}  // namespace tamrix
