// The contents list: one line per message of the current view (bookmark,
// mark, From, To, Subj) over the body band, with a selection bar that the
// header band and the status bar follow.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/commands/command_context.h"
#include "app/header_view.h"
#include "msgbase/message_entry.h"
#include "msgbase/message_file.h"
#include "msgbase/message_page.h"
#include "msgbase/reply_tree.h"
#include "msgbase/settings.h"
#include "ui/key_code.h"
#include "ui/bar_list.h"
#include "ui/line_cache.h"
#include "ui/title_bar.h"

namespace tamrix {

// What the contents list works on: what the select commands work on, and
// the header band and the title bar, which follow the bar.
struct ContentsContext {
  CommandContext command;
  HeaderView& headerView;
  TitleBar& titleBar;
};

class ContentsView : public BarList {
 public:
  // Field widths and separator columns of a contents line.
  static constexpr int kFromWidth = 23;
  static constexpr int kToWidth = 20;
  static constexpr int kFirstBarColumn = 26;
  static constexpr int kSecondBarColumn = 47;

  // Lines held at most, in screens: the window's and those around it.
  static constexpr int kHeldScreens = 3;

  // Stands over the body band of the layout (columns 1 to W, rows
  // headerLines + 3 to H - 1, its rule line over the body's) in
  // contentsColour, one line per message of the view. Blanks the band and
  // draws the rule line. file, settings and view must outlive the list.
  ContentsView(Console& console, const Settings& settings, MessageFile& file,
               const ViewState& view);

  // The contents line of entry, read from the file at its headerPos:
  // bookmark and mark characters, then the From, To and Subj fields as they
  // stand in the file, cut to their widths (the subject to W - 47, after
  // indent blanks).
  std::string MessageLine(const MessageEntry& entry, int indent = 0);
  // The view position shown on line k (1-based), and the line that shows
  // a position: line k is position k - 1 in file order; in reply order the
  // lines follow the view's reply trees (see OrderByReplies), each reply's
  // subject indented by its level.
  int32_t PositionAt(int32_t k) const;
  int32_t LineOf(int32_t position) const;
  // Switches between file order and reply order (made at the first
  // switch); the held lines are dropped. Draws nothing.
  void SwitchOrder();
  // One line per message of the view; each is read from the file when it is
  // first drawn, and only those near the window are kept.
  int32_t Count() const override { return view_.Count(); }
  // Reads line k (1-based) now, as drawing it would.
  void Load(int32_t k) { lines_.Get(k); }
  size_t HeldLines() const { return lines_.Held(); }
  // Moves the list to the band (after a change of the screen's size), the
  // held lines dropped: the bar stays on its line, the top line where the
  // new height keeps the bar in view. Draws nothing.
  void Place(const ScreenRect& where) override;
  // Moves the list to the band of the screen as it is now and draws it,
  // the bar and the indicator.
  void Redraw();
  // Rewrites columns 1 and 2 of the held line of view position index from
  // flags and writes the same two characters on window row barRow.
  void ShowMarks(uint16_t flags, int index);
  // Only the held line: the screen is left alone. A line not held is read
  // with its marks when it is next drawn.
  void StoreMarks(uint16_t flags, int index);

 private:
  ContentsView(Console& console, const ScreenRect& band, const Settings& settings,
               MessageFile& file, const ViewState& view);
  LineItem& Item(int32_t number) override { return lines_.Get(number); }
  // Reads the next field line (through text when it is given) and appends
  // at most count of its characters from fieldColumn on to the line being
  // built.
  void AppendField(int count, MessageText* text);

  MessageFile& file_;
  const Settings& settings_;
  const ViewState& view_;
  LineCache lines_;
  bool byReplies_ = false;
  ReplyTree tree_;
  std::vector<int32_t> treeLineOf_;  // of each view position, its 0-based line in tree_
  // The field line being read and the contents line being built; their
  // storage is reused from line to line.
  std::string fieldLine_;
  std::string lineText_;
  MessageText messageText_;  // for a message in a page of its own
};

// An open contents list: the operations its commands are made of.
class ContentsList {
 public:
  // start is the position the list was opened at.
  ContentsList(const ContentsContext& context, ContentsView& view, int32_t start)
      : context_(context), state_(context.command.view), view_(view), start_(start) {}

  // Space: marks or unmarks the message under the bar.
  void ToggleMark();
  // Tab: sets or removes the bookmark at the bar's message, taking the
  // bookmark character off the line that had it.
  void ToggleBookmark();
  // Shift-Tab and Backspace: puts the bar on the bookmark when it lies in
  // this view and is not already under the bar.
  void GoToBookmark();
  // R: file order or reply order, the bar kept on its message.
  void SwitchOrder();
  // Esc: the position the list was opened at becomes current again.
  void ReturnToStart();
  void ShowHelp();
  // Ctrl-C: the program is to end once the list is left.
  void Quit() { quit_ = true; }
  bool QuitAsked() const { return quit_; }

 private:
  const ContentsContext& context_;
  ViewState& state_;
  ContentsView& view_;
  const int32_t start_;
  bool quit_ = false;
};

// The L command: builds the list of the current view under the "Building"
// box (Esc there abandons it, current unchanged), then lets the user move
// the bar, mark, set and jump to the bookmark and open the help until Enter
// (current stays on the message under the bar), Esc (current back where
// the list was opened) or Ctrl-C. Returns true when Ctrl-C asked to quit
// the program. The caller redraws the message afterwards.
bool ShowContents(const ContentsContext& context);

}  // namespace tamrix
