/*
 * Runs the contents list from its first screen to the key that closes it. In the loop of
 * ShowContents, ReadListKey moves the bar, the line under it becomes the current message of the
 * ViewState, and the key's list handler then works on that message through ContentsList.
 * MessageLine builds the text from the message file when the line cache asks for a line; later
 * mark changes are patched into held lines. Lines and rows count from 1 but messages from 0, hence
 * the steps of one between them.
 */
#include "app/contents_view.h"

#include <algorithm>
#include <string_view>

#include "app/command_table.h"
#include "app/help_window.h"
#include "ui/pass_runner.h"

namespace tamrix {
namespace {

constexpr char kBookmarkChar = '\xFE';
constexpr char kMarkChar = '\x0F';
constexpr char kFieldBar = '\xB3';

char BookmarkChar(uint16_t flags) { return (flags & kBookmarkGroup) != 0 ? kBookmarkChar : ' '; }
char MarkChar(uint16_t flags) { return (flags & kMarkGroup) != 0 ? kMarkChar : ' '; }

// Reads the lines of the first screen under the "Building" box; false when
// Esc stopped it. The other lines are read as they come into view.
bool BuildFirstScreen(const ContentsContext& context, ContentsView& view) {
  const CommandContext& command = context.command;
  const int32_t first = view.top;
  return !RunPassOver(command.console, "Building", command.settings.barColour,
                      view.bottom - first + 1, [&](int i) { view.Load(first + i); });
}

// The header band, the memory figure and the position text of the message
// under the bar.
void ShowBarMessage(const ContentsContext& context) {
  HeaderView& header = context.headerView;
  // LoadHeader adds lines to the list, so the previous message's header has to go first.
  header.Empty();
  header.LoadHeader(context.command.file, context.command.view.CurrentEntry().headerPos);
  header.Draw(1);
  context.titleBar.ShowFreeMemory();
  context.command.ShowPosition();
}

}  // namespace

ContentsView::ContentsView(Console& host, const Settings& settings, MessageFile& file,
                           const ViewState& view)
    : ScrollView(host, 1, static_cast<uint8_t>(settings.headerLines + 3), host.screenRect.right,
                 static_cast<uint8_t>(host.screenRect.bottom - 1), settings.contentsColour,
                 settings.ruleColour, 0),
      cursorAttr(settings.cursorBarColour),
      file_(file),
      settings_(settings),
      view_(view),
      lines_(static_cast<size_t>(kHeldScreens) * height, [this](int32_t number) {
        const MessageEntry& entry = view_.EntryAt(number - 1);
        return std::make_unique<LineItem>(MessageLine(entry), attr);
      }) {}

void ContentsView::AppendField(int count) {
  // Read even when nothing will be appended, so that the file moves on to the next field for the
  // next call.
  file_.ReadLine(fieldLine_);
  // fieldColumn counts from 1, so column 9 starts at index 8; 0 is treated like 1.
  const size_t from = settings_.fieldColumn > 0 ? settings_.fieldColumn - 1u : 0u;
  if (count < 1 || from >= fieldLine_.size()) return;
  lineText_.append(fieldLine_, from, static_cast<size_t>(count));
}

std::string ContentsView::MessageLine(const MessageEntry& entry) {
  lineText_.assign({BookmarkChar(entry.flags), MarkChar(entry.flags)});
  file_.Seek(entry.headerPos);
  // Leaves the file at the first field line; the three AppendField calls then read From, To and
  // Subj in that order.
  for (int i = 0; i < settings_.fieldOffset; ++i) file_.SkipLine();
  AppendField(kFromWidth);
  // Pads a short field so that the bars line up: 2 mark characters and 23 of From fill 25 columns,
  // and the bar stands in column 26. After 20 more for To the second stands in column 47.
  lineText_.resize(kFirstBarColumn - 1, ' ');
  lineText_ += kFieldBar;
  AppendField(kToWidth);
  lineText_.resize(kSecondBarColumn - 1, ' ');
  lineText_ += kFieldBar;
  AppendField(width - kSecondBarColumn);
  return lineText_;
}

void ContentsView::SetPosition(int k) {
  const int32_t n = Count();
  const int32_t rows = height;
  // The upper limit is at least 1, because clamp needs limits in order even for an empty list.
  const int32_t line = std::clamp<int32_t>(k, 1, std::max(n, 1));
  if (rows >= n) {
    top = 1;
    bottom = n;
    barRow = static_cast<uint8_t>(line);
  } else if (line + rows - 1 > n) {
    barRow = static_cast<uint8_t>(line + rows - n);
    top = n - rows + 1;
    bottom = n;
  } else {
    top = line;
    bottom = line + rows - 1;
    barRow = 1;
  }
}

void ContentsView::RecolourRow(uint8_t row, uint8_t rowAttr) {
  const ActiveWindow active(*this);
  screen().SetAttributes(width, row, 1, rowAttr);
}

// Uses the row last painted, not barRow, which a click may already have changed.
void ContentsView::HideBar() { RecolourRow(shownBarRow, attr); }

void ContentsView::ShowBar() {
  RecolourRow(barRow, cursorAttr);
  shownBarRow = barRow;
}

void ContentsView::StoreMarks(uint16_t flags, int index) {
  LineItem* line = lines_.Find(index + 1);
  if (line == nullptr) return;
  line->SetChar(static_cast<uint8_t>(BookmarkChar(flags)), 1);
  line->SetChar(static_cast<uint8_t>(MarkChar(flags)), 2);
}

void ContentsView::ShowMarks(uint16_t flags, int index) {
  StoreMarks(flags, index);
  const char cells[] = {BookmarkChar(flags), MarkChar(flags)};
  const ActiveWindow active(*this);
  // Writes to the bar's row, so index has to be the message under the bar.
  screen().WriteChars(std::string_view(cells, sizeof cells), barRow, 1);
}

// A click on the bar opens its message; one on another line of the list
// moves the bar there.
KeyCode ContentsView::Click(int screenRow, int screenColumn) {
  const int row = screenRow - rect.top + 1;
  // The last test refuses the blank rows below a short list: with 5 lines, row 6 is outside.
  const bool inside = screenColumn >= rect.left && screenColumn <= rect.right && row >= 1 &&
                      row <= height && top + row - 1 <= Count();
  if (!inside) return pc::kClick;
  if (row == barRow) return pc::kEnter;
  barRow = static_cast<uint8_t>(row);
  return pc::kClick;
}

bool ContentsView::MoveBar(KeyCode key) {
  const int32_t rows = height;
  const int32_t n = Count();
  switch (key) {
    case pc::kWheelUp:
    case pc::kWheelDown: {
      bool scrolled = false;
      for (int line = 0; line < kWheelLines; ++line) {
        // MoveBar stands before the || so that it runs on each turn, even after an earlier one has
        // scrolled.
        scrolled = MoveBar(key == pc::kWheelUp ? pc::kUp : pc::kDown) || scrolled;
      }
      return scrolled;
    }
    case pc::kUp:
      if (barRow <= 1) return LineUp();
      --barRow;
      return false;
    case pc::kDown:
      if (barRow >= rows || barRow >= n) return LineDown();
      ++barRow;
      return false;
    case pc::kPgUp:
      // With less than a full window of lines above, the bar goes to the first line; otherwise the
      // list pages and the bar keeps its row.
      return top < rows ? MoveBar(pc::kHome) : PageUp();
    case pc::kPgDn:
      // With 50 lines and 20 rows, a bottom of 32 gives 19 and goes to the end, while 31 gives 20
      // and pages down.
      return rows > n - bottom + 1 ? MoveBar(pc::kEnd) : PageDown();
    case pc::kHome: {
      const bool moved = GoHome();
      barRow = 1;
      return moved;
    }
    case pc::kEnd: {
      const bool moved = GoEnd();
      // The last row in use: n for a short list, and 1 when there are no lines.
      barRow = static_cast<uint8_t>(std::max(1, std::min(rows, n)));
      return moved;
    }
    default:
      return false;
  }
}

KeyCode ContentsView::ReadListKey() {
  Keyboard& keyboard = console.keyboard;
  keyboard.SetMouseKeysEnabled(true);
  KeyCode key = ReadKeyCode(keyboard);
  keyboard.SetMouseKeysEnabled(false);
  // Click may return Enter in place of the click, or move barRow itself; MoveBar ignores both
  // keys.
  if (key == pc::kClick) key = Click(keyboard.ClickRow(), keyboard.ClickColumn());
  // The highlight comes off before the list can scroll, while shownBarRow still tells where it is
  // on the screen.
  HideBar();
  const bool scrolled = MoveBar(key);
  ShowBar();
  if (scrolled) ShowIndicator();
  return key;
}

void ContentsList::ToggleMark() {
  state_.ToggleMark();
  view_.ShowMarks(state_.CurrentEntry().flags, state_.Current());
}

void ContentsList::ToggleBookmark() {
  // Looked up before the toggle, which may move the bookmark; -1 means that this view has none.
  const int32_t previous = state_.BookmarkInView();
  state_.ToggleBookmark();
  if (previous != -1) view_.StoreMarks(state_.EntryAt(previous).flags, previous);
  view_.ShowMarks(state_.CurrentEntry().flags, state_.Current());
  view_.HideBar();
  // The old bookmark's line may be visible on another row, which ShowMarks does not touch, so the
  // whole window is drawn again.
  view_.Draw(1);
  view_.ShowBar();
}

void ContentsList::GoToBookmark() {
  if (!state_.GotoBookmark()) return;
  view_.HideBar();
  view_.SetPosition(state_.Current() + 1);
  view_.ShowIndicator();
  view_.Draw(1);
  view_.ShowBar();
}

void ContentsList::ReturnToStart() { state_.MoveTo(start_); }

void ContentsList::ShowHelp() {
  // Qualified because the member of the same name hides the free function here.
  tamrix::ShowHelp(context_.command.console, context_.command.settings.helpColour);
}

bool ShowContents(const ContentsContext& context) {
  const CommandContext& command = context.command;
  ViewState& state = command.view;
  // The loop reads the current entry, so an empty view must not get that far.
  if (state.Count() < 1) return false;
  ContentsView view(command.console, command.settings, command.file, state);
  const int32_t start = state.Current();
  view.SetPosition(start + 1);
  if (!BuildFirstScreen(context, view)) return false;
  view.ShowIndicator();
  view.Draw(1);
  view.ShowBar();
  ContentsList list(context, view, start);
  bool left = false;
  while (!left) {
    ShowBarMessage(context);
    const KeyCode key = view.ReadListKey();
    // Done before the handler runs, so that marks and bookmarks go to the message under the bar
    // and Esc can still restore the start afterwards.
    state.MoveTo(view.BarLine() - 1);
    const Command* listCommand = CommandFor(key);
    // Movement keys have table entries without a list handler; ReadListKey has already carried
    // them out, and the loop goes on.
    left = listCommand != nullptr && listCommand->list != nullptr && listCommand->list(list);
  }
  return list.QuitAsked();
}

}  // namespace tamrix
