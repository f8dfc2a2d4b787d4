#include "app/contents_view.h"

#include <algorithm>
#include <string_view>

#include "app/command_table.h"
#include "app/viewer.h"
#include "ui/progress_box.h"

namespace tamrix {
namespace {

constexpr char kBookmarkChar = '\xFE';
constexpr char kMarkChar = '\x0F';
constexpr char kFieldBar = '\xB3';

char BookmarkChar(uint16_t flags) { return (flags & kBookmarkGroup) != 0 ? kBookmarkChar : ' '; }
char MarkChar(uint16_t flags) { return (flags & kMarkGroup) != 0 ? kMarkChar : ' '; }

// Fills the list under the "Building" box; false when Esc stopped it.
bool BuildList(Viewer& viewer, ContentsView& view) {
  ProgressBox box(viewer.console, "Building", viewer.settings.barColour);
  bool aborted = false;
  for (int16_t i = 0; i < viewer.count && !aborted; ++i) {
    view.AddMessageLine(viewer.EntryAt(i));
    box.Poll(aborted);
  }
  return !aborted;
}

// The header band, the memory figure and the position text of the message
// under the bar.
void ShowBarMessage(Viewer& viewer) {
  HeaderView& header = viewer.headerView();
  header.Empty();
  header.LoadHeader(viewer.file, viewer.CurrentEntry().headerPos);
  header.Draw(1);
  viewer.titleBar().ShowFreeMemory();
  viewer.statusBar().ShowPosition(viewer.caption, static_cast<uint16_t>(viewer.current + 1),
                                  static_cast<uint16_t>(viewer.count));
}

}  // namespace

ContentsView::ContentsView(Console& host, const Settings& settings, MessageFile& file,
                           int capacity)
    : ScrollView(host, 1, static_cast<uint8_t>(settings.headerLines + 3), host.screenRect.right,
                 static_cast<uint8_t>(host.screenRect.bottom - 1),
                 settings.contentsColour, settings.ruleColour, std::max(capacity, 0)),
      cursorAttr(settings.cursorBarColour),
      file_(file),
      settings_(settings) {}

void ContentsView::AppendField(int count) {
  file_.ReadLine(fieldLine_);
  const size_t from = settings_.fieldColumn > 0 ? settings_.fieldColumn - 1u : 0u;
  if (count < 1 || from >= fieldLine_.size()) return;
  lineText_.append(fieldLine_, from, static_cast<size_t>(count));
}

void ContentsView::AddMessageLine(const MessageEntry& entry) {
  lineText_.assign({BookmarkChar(entry.flags), MarkChar(entry.flags)});
  file_.Seek(entry.headerPos);
  for (int i = 0; i < settings_.fieldOffset; ++i) file_.SkipLine();
  AppendField(kFromWidth);
  lineText_.resize(kFirstBarColumn - 1, ' ');
  lineText_ += kFieldBar;
  AppendField(kToWidth);
  lineText_.resize(kSecondBarColumn - 1, ' ');
  lineText_ += kFieldBar;
  AppendField(width - kSecondBarColumn);
  AddLine(lineText_, attr);
}

void ContentsView::SetPosition(int k) {
  const int32_t n = Count();
  const int32_t rows = height;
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
  Activate();
  screen().SetAttributes(width, row, 1, rowAttr);
  Deactivate();
}

void ContentsView::HideBar() { RecolourRow(shownBarRow, attr); }

void ContentsView::ShowBar() {
  RecolourRow(barRow, cursorAttr);
  shownBarRow = barRow;
}

void ContentsView::StoreMarks(uint16_t flags, int index) {
  if (index < 0 || index >= Count()) return;
  LineItem& line = *lines[static_cast<size_t>(index)];
  line.SetChar(static_cast<uint8_t>(BookmarkChar(flags)), 1);
  line.SetChar(static_cast<uint8_t>(MarkChar(flags)), 2);
}

void ContentsView::ShowMarks(uint16_t flags, int index) {
  StoreMarks(flags, index);
  const char cells[] = {BookmarkChar(flags), MarkChar(flags)};
  Activate();
  screen().WriteChars(std::string_view(cells, sizeof cells), barRow, 1);
  Deactivate();
}

void ContentsView::MoveBar(KeyCode key) {
  const int32_t rows = height;
  const int32_t n = Count();
  switch (key) {
    case pc::kUp:
      if (barRow > 1) {
        --barRow;
      } else {
        LineUp();
      }
      break;
    case pc::kDown:
      if (barRow < rows && barRow < n) {
        ++barRow;
      } else {
        LineDown();
      }
      break;
    case pc::kPgUp:
      if (top < rows) {
        MoveBar(pc::kHome);
      } else {
        PageUp();
      }
      break;
    case pc::kPgDn:
      if (rows > n - bottom + 1) {
        MoveBar(pc::kEnd);
      } else {
        PageDown();
      }
      break;
    case pc::kHome:
      GoHome();
      barRow = 1;
      break;
    case pc::kEnd:
      GoEnd();
      barRow = static_cast<uint8_t>(std::max(1, std::min(rows, n)));
      break;
    default:
      break;
  }
}

KeyCode ContentsView::ReadListKey() {
  const KeyCode key = ReadKeyCode(console.keyboard);
  changed = false;
  HideBar();
  MoveBar(key);
  ShowBar();
  if (changed) ShowIndicator();
  return key;
}

void ContentsList::ToggleMark() {
  viewer_.ToggleMark();
  view_.ShowMarks(viewer_.CurrentEntry().flags, viewer_.current);
}

void ContentsList::ToggleBookmark() {
  const int16_t previous = viewer_.BookmarkInView();
  viewer_.ToggleBookmark();
  if (previous != -1) view_.StoreMarks(viewer_.EntryAt(previous).flags, previous);
  view_.ShowMarks(viewer_.CurrentEntry().flags, viewer_.current);
  view_.HideBar();
  view_.Draw(1);
  view_.ShowBar();
}

void ContentsList::GoToBookmark() {
  if (!viewer_.GotoBookmark()) return;
  view_.HideBar();
  view_.SetPosition(viewer_.current + 1);
  view_.ShowIndicator();
  view_.Draw(1);
  view_.ShowBar();
}

void ContentsList::ReturnToStart() { viewer_.current = start_; }

void ContentsList::ShowHelp() { viewer_.ShowHelp(); }

void ShowContents(Viewer& viewer) {
  if (viewer.count < 1) return;
  ContentsView view(viewer.console, viewer.settings, viewer.file, viewer.count);
  if (!BuildList(viewer, view)) return;
  const int16_t start = viewer.current;
  view.SetPosition(start + 1);
  view.ShowIndicator();
  view.Draw(1);
  view.ShowBar();
  ContentsList list(viewer, view, start);
  bool left = false;
  while (!left) {
    ShowBarMessage(viewer);
    const KeyCode key = view.ReadListKey();
    viewer.current = static_cast<int16_t>(view.BarLine() - 1);
    const Command* command = CommandFor(key);
    left = command != nullptr && command->list != nullptr && command->list(list);
  }
}

}  // namespace tamrix
