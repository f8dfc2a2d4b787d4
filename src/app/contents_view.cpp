/*
 * Runs the contents list: a line for each message of the current view, with its marks and three
 * header fields, and a bar to walk them. ContentsView makes the lines on demand, holds a limited
 * number of them and converts between line numbers and view positions, in view order or by
 * replies. ContentsList carries out the key commands on the list and the ViewState together.
 * ShowContents ties them: it builds the first screen, then after each key moves the state to the
 * bar's message before the command runs.
 */
#include "app/contents_view.h"

#include "app/commands/file_change_note.h"

#include <algorithm>
#include <string_view>

#include "app/help_window.h"
#include "ui/key_table.h"
#include "ui/pass_runner.h"
#include "ui/relayout.h"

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
  header.Empty();
  header.LoadHeader(context.command.file, context.command.view.CurrentEntry().headerPos);
  header.Draw(1);
  context.titleBar.ShowFreeMemory();
  context.command.ShowPosition();
}

// The commands of the contents list, each with its operation (none for
// Enter, which only leaves) and whether it leaves the list.
struct ListCommand {
  enum class Then : uint8_t { Stay, Leave };
  Keys keys;
  void (ContentsList::*run)();
  Then then;
};

// A key without a row here does nothing and stays in the list. Enter has no operation because the
// state already stands on the bar's message; Esc has to move it back.
constexpr ListCommand kListCommands[] = {
    {pc::kSpace, &ContentsList::ToggleMark, ListCommand::Then::Stay},
    {pc::kTab, &ContentsList::ToggleBookmark, ListCommand::Then::Stay},
    {{pc::kShiftTab, pc::kBackspace}, &ContentsList::GoToBookmark, ListCommand::Then::Stay},
    {pc::kF1, &ContentsList::ShowHelp, ListCommand::Then::Stay},
    {Keys::Letter('R'), &ContentsList::SwitchOrder, ListCommand::Then::Stay},
    {pc::kEnter, nullptr, ListCommand::Then::Leave},
    {pc::kEsc, &ContentsList::ReturnToStart, ListCommand::Then::Leave},
    {pc::kCtrlC, &ContentsList::Quit, ListCommand::Then::Leave},
};

// Carries out the list command of key, when it has one; whether it leaves
// the list.
bool RunListCommand(ContentsList& list, KeyCode key) {
  const ListCommand* command = RowFor(kListCommands, key);
  if (command == nullptr) return false;
  if (command->run != nullptr) (list.*command->run)();
  return command->then == ListCommand::Then::Leave;
}

// The body band of the screen: where the list stands.
ScreenRect BandOf(const Console& console, const Settings& settings) {
  // With 5 header lines the list starts on row 8; the last screen row is left out.
  return {1, settings.headerLines + 3, console.screenRect.right, console.screenRect.bottom - 1};
}

}  // namespace

ContentsView::ContentsView(Console& host, const Settings& settings, MessageFile& file,
                           const ViewState& view)
    : ContentsView(host, BandOf(host, settings), settings, file, view) {}

// The base is built before the members, so height is known when the limit of lines_ is worked out.
// The maker reads the order in force when it runs, so a change of order makes held lines stale.
ContentsView::ContentsView(Console& host, const ScreenRect& band, const Settings& settings,
                           MessageFile& file, const ViewState& view)
    : BarList(host, band.left, band.top, band.right, band.bottom, settings.contentsColour,
              settings.ruleColour, settings.cursorBarColour),
      file_(file),
      settings_(settings),
      view_(view),
      lines_(static_cast<size_t>(kHeldScreens) * height, [this](int32_t number) {
        const MessageEntry& entry = view_.EntryAt(PositionAt(number));
        const int indent = byReplies_ ? tree_.depths[static_cast<size_t>(number - 1)] : 0;
        return std::make_unique<LineItem>(MessageLine(entry, indent), attr);
      }) {}

int32_t ContentsView::PositionAt(int32_t k) const {
  return byReplies_ ? tree_.positions[static_cast<size_t>(k - 1)] : k - 1;
}

int32_t ContentsView::LineOf(int32_t position) const {
  return byReplies_ ? treeLineOf_[static_cast<size_t>(position)] + 1 : position + 1;
}

void ContentsView::SwitchOrder() {
  if (tree_.positions.empty()) {
    std::vector<int32_t> numbers(static_cast<size_t>(view_.Count()));
    for (int32_t p = 0; p < view_.Count(); ++p) numbers[static_cast<size_t>(p)] = view_.MessageNumberAt(p);
    tree_ = OrderByReplies(view_.Messages(), numbers);
    treeLineOf_.resize(tree_.positions.size());
    for (size_t k = 0; k < tree_.positions.size(); ++k) {
      treeLineOf_[static_cast<size_t>(tree_.positions[k])] = static_cast<int32_t>(k);
    }
  }
  byReplies_ = !byReplies_;
  // Held lines are found by line number, which may now stand for another message; the caller has
  // to place the bar anew.
  lines_.Clear();
}

void ContentsView::AppendField(int count, MessageText* text) {
  if (text != nullptr) {
    text->ReadLine(file_, fieldLine_);
  } else {
    file_.ReadLine(fieldLine_);
  }
  // The line is read even when nothing is taken from it, so the next field starts on its own line.
  // fieldColumn counts from 1: 5 skips four characters, 0 and 1 skip none.
  const size_t from = settings_.fieldColumn > 0 ? settings_.fieldColumn - 1u : 0u;
  if (count < 1 || from >= fieldLine_.size()) return;
  lineText_.append(fieldLine_, from, static_cast<size_t>(count));
}

// The three fields are consecutive header lines, fieldOffset lines below the header's start, so
// the AppendField calls must stay in this order.
std::string ContentsView::MessageLine(const MessageEntry& entry, int indent) {
  lineText_.assign({BookmarkChar(entry.flags), MarkChar(entry.flags)});
  MessageText* text = messageText_.For(view_.Messages().Pages(), entry);
  file_.Seek(entry.headerPos);
  for (int i = 0; i < settings_.fieldOffset; ++i) file_.SkipLine();
  AppendField(kFromWidth, text);
  // Pads a short field and cuts a long one, so the bar stands in column kFirstBarColumn.
  lineText_.resize(kFirstBarColumn - 1, ' ');
  lineText_ += kFieldBar;
  AppendField(kToWidth, text);
  lineText_.resize(kSecondBarColumn - 1, ' ');
  lineText_ += kFieldBar;
  const int subjectWidth = width - kSecondBarColumn;
  // The indent may fill the subject's room but not exceed it: 50 in 40 columns gives 40 blanks and
  // no text.
  const int blanks = std::max(0, std::min(indent, subjectWidth));
  lineText_.append(static_cast<size_t>(blanks), ' ');
  AppendField(subjectWidth - blanks, text);
  return lineText_;
}

void ContentsView::Place(const ScreenRect& where) {
  const int32_t line = BarLine();
  ScrollView::Place(where);
  lines_.SetLimit(static_cast<size_t>(kHeldScreens) * height);
  const int32_t rows = std::max(height, 1);
  top = std::clamp<int32_t>(top, std::max(1, line - rows + 1), line);
  top = std::min<int32_t>(top, std::max(1, Count() - rows + 1));
  bottom = std::min<int32_t>(top + rows - 1, Count());
  barRow = line - top + 1;
}

void ContentsView::Redraw() {
  Place(BandOf(console, settings_));
  ShowIndicator();
  Draw(1);
  ShowBar();
}

void ContentsView::StoreMarks(uint16_t flags, int index) {
  LineItem* line = lines_.Find(LineOf(index));
  // A line not held needs no change: it is made from the entry's flags when it is next needed.
  if (line == nullptr) return;
  line->SetChar(static_cast<uint8_t>(BookmarkChar(flags)), 1);
  line->SetChar(static_cast<uint8_t>(MarkChar(flags)), 2);
}

// index must be the message under the bar, since the cells go to barRow. The held line is changed
// too, or a later Draw would bring the old marks back.
void ContentsView::ShowMarks(uint16_t flags, int index) {
  StoreMarks(flags, index);
  const char cells[] = {BookmarkChar(flags), MarkChar(flags)};
  const ActiveWindow active(*this);
  screen().WriteChars(std::string_view(cells, sizeof cells), barRow, 1);
}

void ContentsList::ToggleMark() {
  state_.ToggleMark();
  view_.ShowMarks(state_.CurrentEntry().flags, state_.Current());
}

void ContentsList::ToggleBookmark() {
  // Read before the toggle, which can move the bookmark; the old line then gets its new flags, and
  // the full draw shows them if it is on screen.
  const int32_t previous = state_.BookmarkInView();
  state_.ToggleBookmark();
  if (previous != -1) view_.StoreMarks(state_.EntryAt(previous).flags, previous);
  view_.ShowMarks(state_.CurrentEntry().flags, state_.Current());
  view_.HideBar();
  view_.Draw(1);
  view_.ShowBar();
}

void ContentsList::GoToBookmark() {
  if (!state_.GotoBookmark()) return;
  view_.HideBar();
  view_.SetPosition(view_.LineOf(state_.Current()));
  view_.ShowIndicator();
  view_.Draw(1);
  view_.ShowBar();
}

void ContentsList::SwitchOrder() {
  view_.HideBar();
  view_.SwitchOrder();
  // The message stays current but its line number changes with the order, so the bar's place is
  // worked out after the switch.
  view_.SetPosition(view_.LineOf(state_.Current()));
  view_.ShowIndicator();
  view_.Draw(1);
  view_.ShowBar();
}

void ContentsList::ReturnToStart() { state_.MoveTo(start_); }

void ContentsList::ShowHelp() {
  tamrix::ShowHelp(context_.command.console, context_.command.settings.helpColour);
}

bool ShowContents(const ContentsContext& context) {
  const CommandContext& command = context.command;
  ViewState& state = command.view;
  if (state.Count() < 1) return false;
  ContentsView view(command.console, command.settings, command.file, state);
  const int32_t start = state.Current();
  view.SetPosition(start + 1);
  if (!BuildFirstScreen(context, view)) return false;
  view.ShowIndicator();
  view.Draw(1);
  view.ShowBar();
  // Declared after view, so it is destroyed before the view its callback refers to.
  const RelayoutLayer layer(command.console, [&view] { view.Redraw(); });
  ReportFileChange(command);
  ContentsList list(context, view, start);
  bool left = false;
  while (!left) {
    ShowBarMessage(context);
    const KeyCode key = view.ReadListKey();
    // Done before the command runs, as marks, bookmarks and the order switch work on the state's
    // current message.
    state.MoveTo(view.PositionAt(view.BarLine()));
    left = RunListCommand(list, key);
  }
  return list.QuitAsked();
}

}  // namespace tamrix
