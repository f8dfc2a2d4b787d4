// The viewer over an open message file: the index (filled and linked by
// the Session that starts it), the current view, the four permanent windows
// and the browse loop.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "app/body_view.h"
#include "app/command_table.h"
#include "app/commands/command_context.h"
#include "app/commands/match_walk.h"
#include "app/header_view.h"
#include "msgbase/line_tables.h"
#include "msgbase/message_file.h"
#include "msgbase/message_list.h"
#include "msgbase/settings.h"
#include "search/view_state.h"
#include "ui/status_bar.h"
#include "ui/title_bar.h"

namespace tamrix {

struct ContentsContext;

class Viewer {
 public:
  // Hides the cursor, clears the whole screen in 0x07, records it as the
  // console's screenRect and builds the title bar (showing fileName), the
  // status bar, the header view and the body view.
  Viewer(Console& console, const Settings& settings, MessageFile& file, std::string_view fileName);
  // Destroys the windows, clears the screen in 0x07 and shows the cursor;
  // the console's relayout hook and its state are reset.
  ~Viewer();

  // Shows the message at current.
  void RedrawMessage();
  // Reads and carries out commands until one ends the loop; that one's
  // After (Quit, Back, NextArea or PreviousArea).
  After BrowseLoop();
  // Lays the screen out afresh and takes the changes of its size again,
  // for a viewer shown again after another window had the whole screen.
  void ShowAgain();
  // One area of several: Ctrl-PgDn and Ctrl-PgUp end the browse loop.
  // With returnFromSelection, the next Esc in a selection leaves it and
  // goes back to the area list as well.
  void SetAmongAreas(bool returnFromSelection);
  bool AmongAreas() const { return amongAreas_; }
  // Whether Esc in a selection goes back; asked once, by that Esc.
  bool TakeReturnFromSelection() { return std::exchange(returnFromSelection_, false); }

  // The operations the commands are made of, besides those of the view.
  // The mark and bookmark cells of the rule line.
  void ShowMarkIndicators();
  void ShowHelp();
  // The W command; the name typed is offered again at the next one.
  void SaveMessages();
  // Takes a pending change of the terminal's size (or the layout a pass
  // owed) and lays the screen out again, the message shown anew; while the
  // screen is too small, shows a notice and waits for a size that fits.
  // Returns false when the user quit (Alt-X) meanwhile. The console's
  // relayout hook while the viewer stands.
  bool Relayout();
  CommandContext Context();
  ContentsContext ListContext();

  // The highest message number (1-based) shown so far; 0 before the first.
  int64_t HighestShown() const { return highestShown_; }

  ViewState& view() { return view_; }
  const ViewState& view() const { return view_; }

  TitleBar& titleBar() { return *titleBar_; }
  BodyView& bodyView() { return *bodyView_; }
  const BodyView& bodyView() const { return *bodyView_; }
  MessageFile& file() { return file_; }
  MatchWalk& matchWalk() { return matchWalk_; }

  const Settings& settings() const { return settings_; }

 private:
  // Carries out the command of one key of the browse loop.
  After Command(KeyCode key);
  // Records the screen's size as screenRect and clears the screen; where
  // the four permanent windows stand at that size.
  struct Layout {
    ScreenRect title, status, header, body;
  };
  Layout StartLayout();
  // Builds the four permanent windows at the size of screenRect.
  void BuildLayout();
  // Moves them to a new size: the prompts and lists open over them keep
  // the windows they hold.
  void PlaceLayout();
  // Alt-X once the user ended the run in a prompt, list or box, the resize
  // a pass owed, or the next key read by the body view.
  KeyCode NextBrowseKey();
  void DestroyLayout();
  bool WaitForFittingSize();

  Console& console_;
  const Settings settings_;
  MessageFile& file_;
  MessageList messages_;
  ViewState view_{messages_};
  const std::string fileName_;  // shown in the title bar
  std::string outputName_ = "OUT.TXT";
  std::unique_ptr<TitleBar> titleBar_;
  std::unique_ptr<StatusBar> statusBar_;
  std::unique_ptr<HeaderView> headerView_;
  LineTables lineTables_;  // of the bodies shown last, kept over a new layout
  std::unique_ptr<BodyView> bodyView_;
  MatchWalk matchWalk_;
  int64_t highestShown_ = 0;
  bool amongAreas_ = false;
  bool returnFromSelection_ = false;
};

}  // namespace tamrix
