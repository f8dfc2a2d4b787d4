/*
 * Runs the screen of an open message file as a loop: draw the current message, read a key, look up
 * its command, run it, and let the After it returns choose between another key, a redraw and
 * leaving. Window positions come from StartLayout alone, both when the windows are built and when
 * they are moved. A size change comes in as a key or through the console's relayout hook, and
 * quitAsked and layoutOwed carry what happened in other windows back to the loop.
 */
#include "app/viewer.h"

#include <algorithm>

#include "app/contents_view.h"
#include "app/commands/message_saver.h"
#include "app/help_window.h"
#include "app/screen_fit.h"

namespace tamrix {

Viewer::Viewer(Console& host, const Settings& viewerSettings, MessageFile& dump,
               std::string_view fileName)
    : console_(host), settings_(viewerSettings), file_(dump), fileName_(fileName) {
  view_.SetKludgesHidden(settings_.kludgesHidden);
  console_.screen.HideCursor();
  BuildLayout();
  // Set last, since Relayout dereferences the four windows.
  console_.relayout = [this] { return Relayout(); };
}

Viewer::Layout Viewer::StartLayout() {
  Screen& screen = console_.screen;
  console_.RecordScreenRect();
  screen.SetWindow(console_.screenRect);
  screen.ClearArea(0x07);
  const int w = console_.screenRect.right;
  const int h = console_.screenRect.bottom;
  const auto hl = settings_.headerLines;
  // With a screen of 80 by 25 and headerLines 5, the title has row 1, the header rows 2 to 6, the
  // body rows 8 to 24 and the status bar row 25; row 7 belongs to none of them.
  return {{1, 1, w, 1}, {1, h, w, h}, {1, 2, w, hl + 1}, {1, hl + 3, w, h - 1}};
}

void Viewer::BuildLayout() {
  const Layout at = StartLayout();
  const uint8_t bar = settings_.barColour;
  titleBar_ = std::make_unique<TitleBar>(console_, at.title.left, at.title.top, at.title.right,
                                         at.title.bottom, bar, fileName_);
  statusBar_ = std::make_unique<StatusBar>(console_, at.status.left, at.status.top,
                                           at.status.right, at.status.bottom, bar);
  headerView_ = std::make_unique<HeaderView>(console_, at.header.left, at.header.top,
                                             at.header.right, at.header.bottom,
                                             settings_.headerColour);
  const BodyView::Colours colours = BodyView::Colours::Of(settings_);
  bodyView_ = std::make_unique<BodyView>(console_, at.body.top, at.body.right, at.body.bottom,
                                         colours, view_, lineTables_);
}

void Viewer::PlaceLayout() {
  const Layout at = StartLayout();
  titleBar_->Place(at.title);
  statusBar_->Place(at.status);
  headerView_->Place(at.header);
  bodyView_->Place(at.body);
}

void Viewer::DestroyLayout() {
  bodyView_.reset();
  headerView_.reset();
  statusBar_.reset();
  titleBar_.reset();
}

Viewer::~Viewer() {
  // A viewer started later on the console begins afresh.
  console_.relayout = nullptr;
  console_.layoutOwed = false;
  console_.quitAsked = false;
  DestroyLayout();
  Screen& screen = console_.screen;
  screen.SetWindow(console_.screenRect);
  screen.ClearArea(0x07);
  screen.ShowCursor();
}

void Viewer::RedrawMessage() {
  const MessageEntry& entry = view_.CurrentEntry();
  // The number at the position counts from 0, hence the + 1. Going back never lowers the mark:
  // after message 12, showing message 5 leaves it at 12.
  highestShown_ = std::max<int64_t>(highestShown_, view_.MessageNumberAt(view_.Current()) + 1);
  titleBar_->ShowFreeMemory();
  Context().ShowPosition();
  headerView_->Empty();
  const std::optional<CodePage> page = messages_.Pages().Of(entry);
  headerView_->LoadHeader(file_, entry.headerPos, page);
  bodyView_->LoadBody(file_, entry.bodyPos, entry.bodyLines, page);
  headerView_->Draw(1);
  bodyView_->ShowIndicator();
  bodyView_->ShowMarkIndicators(entry.flags);
  // -1 stands for no neighbour in the thread.
  bodyView_->ShowThreadIndicators(entry.prevInThread != -1, entry.nextInThread != -1);
  bodyView_->Draw(1);
  bodyView_->MapLines();
}

void Viewer::ShowAgain() {
  PlaceLayout();
  // PlaceLayout draws no message; BrowseLoop does, as it starts with Redraw.
  console_.relayout = [this] { return Relayout(); };
}

void Viewer::SetAmongAreas(bool returnFromSelection) {
  amongAreas_ = true;
  returnFromSelection_ = returnFromSelection;
}

After Viewer::BrowseLoop() {
  After after = After::Redraw;
  while (after == After::Nothing || after == After::Redraw) {
    if (after == After::Redraw) RedrawMessage();
    after = Command(NextBrowseKey());
  }
  return after;
}

KeyCode Viewer::NextBrowseKey() {
  // Quitting goes before an owed layout. Neither flag is cleared here: Relayout clears layoutOwed,
  // and quitAsked stands until the destructor.
  if (console_.quitAsked) return KeyCode::Of(pc::kAltX);
  if (console_.layoutOwed) return KeyCode::Of(pc::kResize);
  Keyboard& keyboard = console_.keyboard;
  keyboard.SetResizeKeyEnabled(true);
  keyboard.SetMouseKeysEnabled(true);
  const KeyCode key = bodyView_->GetKey();
  keyboard.SetMouseKeysEnabled(false);
  keyboard.SetResizeKeyEnabled(false);
  return key;
}

bool Viewer::Relayout() {
  int columns = 0;
  int rows = 0;
  // Asked first and in every case, so that a pending resize is taken even when a layout is owed as
  // well.
  const bool resized = console_.keyboard.TakeResize(columns, rows);
  if (!resized && !console_.layoutOwed) return true;
  console_.layoutOwed = false;
  if (resized) console_.screen.Resize(columns, rows);
  // The windows are placed only once the size fits; the notice may have cleared the screen, so
  // placing and drawing both follow.
  if (!WaitForFittingSize()) return false;
  PlaceLayout();
  RedrawMessage();
  return true;
}

bool Viewer::WaitForFittingSize() {
  Screen& screen = console_.screen;
  while (true) {
    const std::string reason = ScreenTooSmall(screen.Columns(), screen.Rows(), settings_);
    if (reason.empty()) return true;
    console_.RecordScreenRect();
    screen.SetWindow(console_.screenRect);
    screen.ClearArea(0x07);
    screen.WriteChars(reason, 1, 1);
    // Lets a size change end the wait for a key. Any key but Alt-X and the resize key just goes
    // round the loop and shows the notice again.
    console_.keyboard.SetResizeKeyEnabled(true);
    const PcKey key = console_.keyboard.ReadPcKey();
    console_.keyboard.SetResizeKeyEnabled(false);
    int columns = 0;
    int rows = 0;
    if (key == pc::kAltX) return false;
    if (key == pc::kResize && console_.keyboard.TakeResize(columns, rows)) {
      screen.Resize(columns, rows);
    }
  }
}

CommandContext Viewer::Context() {
  return {console_, *statusBar_, file_, settings_, view_};
}

ContentsContext Viewer::ListContext() { return {Context(), *headerView_, *titleBar_}; }

void Viewer::ShowMarkIndicators() { bodyView_->ShowMarkIndicators(view_.CurrentEntry().flags); }

// The qualified name reaches the free function; a bare ShowHelp would find this method.
void Viewer::ShowHelp() { tamrix::ShowHelp(console_, settings_.helpColour); }

void Viewer::SaveMessages() { SaveCommand(Context(), outputName_); }

After Viewer::Command(KeyCode key) {
  const tamrix::Command* command = CommandFor(key);
  if (command == nullptr || command->run == nullptr) return After::Nothing;
  // A command meant for the full view is passed over in a selection, without a redraw.
  if (command->fullViewOnly && !view_.InFullView()) return After::Nothing;
  return command->run(*this);
}

}  // namespace tamrix
