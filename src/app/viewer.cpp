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
}

void Viewer::BuildLayout() {
  Screen& screen = console_.screen;
  console_.RecordScreenRect();
  screen.SetWindow(console_.screenRect);
  screen.ClearArea(0x07);
  const int w = console_.screenRect.right;
  const int h = console_.screenRect.bottom;
  const auto hl = settings_.headerLines;
  titleBar_ = std::make_unique<TitleBar>(console_, 1, 1, w, 1, settings_.barColour, fileName_);
  statusBar_ = std::make_unique<StatusBar>(console_, 1, h, w, h, settings_.barColour);
  headerView_ = std::make_unique<HeaderView>(console_, 1, 2, w, hl + 1,
                                             settings_.headerColour);
  const BodyView::Colours colours = BodyView::Colours::Of(settings_);
  bodyView_ = std::make_unique<BodyView>(console_, hl + 3, w, h - 1, colours, view_, lineTables_);
}

void Viewer::DestroyLayout() {
  bodyView_.reset();
  headerView_.reset();
  statusBar_.reset();
  titleBar_.reset();
}

Viewer::~Viewer() {
  DestroyLayout();
  Screen& screen = console_.screen;
  screen.SetWindow(console_.screenRect);
  screen.ClearArea(0x07);
  screen.ShowCursor();
}

void Viewer::RedrawMessage() {
  const MessageEntry& entry = view_.CurrentEntry();
  highestShown_ = std::max<int64_t>(highestShown_, view_.MessageNumberAt(view_.Current()) + 1);
  titleBar_->ShowFreeMemory();
  Context().ShowPosition();
  headerView_->Empty();
  headerView_->LoadHeader(file_, entry.headerPos);
  bodyView_->LoadBody(file_, entry.bodyPos, entry.bodyLines);
  headerView_->Draw(1);
  bodyView_->ShowIndicator();
  bodyView_->ShowMarkIndicators(entry.flags);
  bodyView_->ShowThreadIndicators(entry.prevInThread != -1, entry.nextInThread != -1);
  bodyView_->Draw(1);
  bodyView_->MapLines();
}

void Viewer::BrowseLoop() {
  After after = After::Redraw;
  while (after != After::Quit) {
    if (after == After::Redraw) RedrawMessage();
    // Only here may a change of the terminal's size lay the screen out
    // again; prompts, boxes and the help keep the old layout until they close.
    console_.keyboard.SetResizeKeyEnabled(true);
    console_.keyboard.SetMouseKeysEnabled(true);
    const KeyCode key = bodyView_->GetKey();
    console_.keyboard.SetMouseKeysEnabled(false);
    console_.keyboard.SetResizeKeyEnabled(false);
    after = Command(key);
  }
}

bool Viewer::Relayout() {
  int columns = 0;
  int rows = 0;
  if (!console_.keyboard.TakeResize(columns, rows)) return true;
  DestroyLayout();
  console_.screen.Resize(columns, rows);
  if (!ScreenTooSmall(console_.screen.Columns(), console_.screen.Rows(), settings_).empty() &&
      !WaitForFittingSize()) {
    return false;
  }
  BuildLayout();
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

void Viewer::ShowHelp() { tamrix::ShowHelp(console_, settings_.helpColour); }

void Viewer::SaveMessages() { SaveCommand(Context(), outputName_); }

After Viewer::Command(KeyCode key) {
  const tamrix::Command* command = CommandFor(key);
  if (command == nullptr || command->run == nullptr) return After::Nothing;
  if (command->fullViewOnly && !view_.InFullView()) return After::Nothing;
  return command->run(*this);
}

}  // namespace tamrix
